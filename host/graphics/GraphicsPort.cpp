/*
 * Keeps a log of drawing calls together with the graphics state they leave. State setters update
 * the current state and append an operation; path, fill and text calls append alone, so the
 * getters of state don't change with them. Save pushes a copy of the state and Restore puts it
 * back, while the log keeps growing through both. Callers get a port from NewGraphicsPort, which
 * needs a current host, and read the result through GetOperations.
 */
#include "host/core/CPMUnknown.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/fonts/IFontMgr.h"
#include "host/graphics/IGraphicsPort.h"

#include <algorithm>

namespace {

// Flattens points to x, y pairs in argument order, so point k starts at index 2k; the SVG painter
// reads a curve's points at 0, 2 and 4.
std::vector<double> Numbers(std::initializer_list<PMPoint> points) {
    std::vector<double> out;
    for (const PMPoint& p : points) {
        out.push_back(p.X());
        out.push_back(p.Y());
    }
    return out;
}

class RecordingGraphicsPort : public CPMUnknown<IGraphicsPort> {
public:
    using InterfaceType = IGraphicsPort;
    using CPMUnknown::CPMUnknown;

    void Save() override {
        fSaved.push_back(fState);
        Record(PortOperation::kSave);
    }
    bool Restore() override {
        if (fSaved.empty()) return false;
        fState = fSaved.back();
        fSaved.pop_back();
        Record(PortOperation::kRestore);
        return true;
    }
    void Concat(const PMMatrix& m) override {
        // The new matrix goes first, so it acts inside the current space: with a translation by
        // (10, 0) in force, concatenating a scaling by 2 takes (1, 0) to (2, 0) and then to (12,
        // 0).
        fState.matrix = m.Then(fState.matrix);
        Record(PortOperation::kConcat, {m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()});
    }
    void SetColor(const PortColor& color) override {
        fState.color = color;
        Record(PortOperation::kSetColor).color = color;
    }
    void SetOpacity(double opacity, bool16 fillOnly) override {
        fState.opacity = opacity;
        Record(PortOperation::kSetOpacity, {opacity, fillOnly ? 1.0 : 0.0});
    }
    void SetFont(const std::string& fullName, const PMMatrix& m) override {
        fState.font = fullName;
        fState.fontMatrix = m;
        Record(PortOperation::kSetFont, {m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()}).text = fullName;
    }
    void SelectFont(const IFontInstance* font, const PMMatrix& m) override {
        if (font) SetFont(font->GetFontFullName().GetUTF8String(), m);
    }
    void SetTint(double tint, bool16 fillOnly) override {
        // The state holds the clamped tint, but the log keeps the argument as given: 1.5 reads
        // back as 1 from GetTint and stays 1.5 in the operation.
        fState.tint = std::clamp(tint, 0.0, 1.0);
        Record(PortOperation::kSetTint, {tint, fillOnly ? 1.0 : 0.0});
    }
    void NewPath() override { Record(PortOperation::kNewPath); }
    void MoveTo(const PMPoint& p) override { Record(PortOperation::kMoveTo, Numbers({p})); }
    void CurveTo(const PMPoint& c1, const PMPoint& c2, const PMPoint& end) override {
        Record(PortOperation::kCurveTo, Numbers({c1, c2, end}));
    }
    void ClosePath() override { Record(PortOperation::kClosePath); }
    void FillPath() override { Record(PortOperation::kFillPath); }
    void FillRect(const PMRect& r) override {
        Record(PortOperation::kFillRect, {r.Left(), r.Top(), r.Right(), r.Bottom()});
    }
    void ShowGlyphs(const std::vector<int32_t>& glyphs, const PMPoint& at) override {
        Record(PortOperation::kShowGlyphs, Numbers({at})).glyphs = glyphs;
    }
    void ShowGlyphRun(double x, double y, int32_t count, const int32_t* glyphs, const float* advances,
                      int32_t direction, int32_t advanceUnit, const float* offsets) override {
        PortOperation& op = Record(PortOperation::kShowGlyphs, {x, y, double(direction), double(advanceUnit)});
        for (int32_t i = 0; i < count && glyphs; ++i) {
            op.glyphs.push_back(glyphs[i]);
            // A null advance array still records a zero per glyph, so the two lists stay equally
            // long. The SVG and log writers recognise a run by its advances not being empty.
            op.advances.push_back(advances ? advances[i] : 0.0);
        }
        // Offsets follow the four fixed numbers, so glyph i's offset is at index 4 + i.
        if (offsets)
            for (int32_t i = 0; i < count; ++i) op.numbers.push_back(offsets[i]);
    }
    void MarkText(const PMPoint& origin, double pointSize, double width, const std::string& text,
                  const std::vector<int32_t>& glyphs) override {
        PortOperation& op = Record(PortOperation::kText, {origin.X(), origin.Y(), pointSize, width});
        op.text = text;
        op.glyphs = glyphs;
    }

    const std::vector<PortOperation>& GetOperations() const override { return fOperations; }
    PortColor GetColor() const override { return fState.color; }
    double GetOpacity() const override { return fState.opacity; }
    std::string GetFontName() const override { return fState.font; }
    PMMatrix GetFontMatrix() const override { return fState.fontMatrix; }
    double GetTint() const override { return fState.tint; }
    PMMatrix GetMatrix() const override { return fState.matrix; }
    int32_t GetSaveDepth() const override { return int32_t(fSaved.size()); }

private:
    // What Save and Restore cover. The path isn't part of it, so restoring leaves path operations
    // untouched.
    struct State {
        PortColor color;
        double opacity = 1;
        double tint = 1;
        PMMatrix matrix;
        std::string font;
        PMMatrix fontMatrix;
    };
    // The reference points into the growing vector: fill in the extra fields before the next
    // Record call, which may move the elements.
    PortOperation& Record(PortOperation::Kind kind, std::vector<double> numbers = {}) {
        PortOperation& op = fOperations.emplace_back();
        op.kind = kind;
        op.numbers = std::move(numbers);
        return op;
    }

    State fState;
    std::vector<State> fSaved;
    std::vector<PortOperation> fOperations;
};

HOST_IMPLEMENTATION(RecordingGraphicsPort, kRecordingGraphicsPortImpl);
HostClassAddIn gGraphicsPort(kGraphicsPortBoss, "kGraphicsPortBoss", {{IID_IGRAPHICSPORT, kRecordingGraphicsPortImpl}});

}  // namespace

IGraphicsPort* NewGraphicsPort() {
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(kGraphicsPortBoss) : nullptr;
    if (!boss) return nullptr;
    // The query takes the reference that passes to the caller, so it must come before the release
    // of the boss's own reference.
    auto* port = static_cast<IGraphicsPort*>(boss->QueryInterface(IID_IGRAPHICSPORT));
    boss->Release();
    return port;
}
