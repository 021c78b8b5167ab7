#pragma once
// The glyph dialog (6800): edits the glyph adornment attributes of one
// paragraph or character style of the front document, one side (background
// or foreground) at a time, as a live preview: every change is written into
// the style at once, inside the command sequence "stylegly" that opens with
// the dialog; OK keeps it, Cancel rolls it back.
#include "host/commands/ICommandSequence.h"
#include "host/core/InterfacePtr.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/WideString.h"
#include "host/ui/CObserver.h"

// One side's values as last read from or written to the style.
struct GlySettings {
    bool16 abc = 0;
    WideString family1, style1, family2, style2, family3, style3, string1, string2, string3;
    bool16 fixedSize = 0;
    PMReal size = 0, xScale = 100, yScale = 100, xOffset = 0, yOffset = 0, rotation = 0, skew = 0;
    UID color = kInvalidUID;
    PMReal tint = 0;
};

class GLYPanelObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    UID fStyle = kInvalidUID;
    bool16 fBGOn = 0, fFTOn = 0;
    bool16 fBGSide = 1;
    GlySettings fBG, fFT;
    InterfacePtr<IAbortableCmdSeq> fSequence;
    SequenceMark fMark;

private:
    // Ends the sequence (rolled back to the mark when asked), once.
    void EndSequence(bool rollBack);
};

class GlyDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

// The widgets' starting state; loads the style and opens "stylegly".
void InitializeGlyDialog(GLYPanelObserver* observer, IPanelControlData* panel);
// Reads the chosen style's glyph attributes into the observer and shows one side.
void LoadGlyStyleAttributes(GLYPanelObserver* observer, IPanelControlData* panel);
// Writes what differs from the records into the style; RefreshStyle's result.
ErrorCode WriteGlyStyleAttributes(GLYPanelObserver* observer, IPanelControlData* panel);
