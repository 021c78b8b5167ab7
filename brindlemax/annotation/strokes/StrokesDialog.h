#pragma once
// The strokes dialog (6700): a frame of stroke-order stages beside every
// ideograph of a scope, with the stroke-order adornments on its text; a
// preview that follows the dialog, and a delete button that removes every
// frame the dialog ever made in the front document. Everything runs in one
// abortable sequence "Strokes" that the observer keeps open.
#include <functional>
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDList.h"
#include "host/commands/ICommandSequence.h"
#include "host/core/InterfacePtr.h"
#include "host/geometry/PMRect.h"
#include "host/strings/WideString.h"
#include "host/ui/CObserver.h"

class IDocument;

class strokesDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    int32_t InitStrokesDialog();
    int32_t ApplyStrokesDialog();
    int32_t BuildStrokeFrames();
    int32_t ApplyFrameStrokeAttributes();
    int32_t ReapplyBGStrokes();
    int32_t ReapplyFTStrokes();
    int32_t RegenerateStrokeText();
    int32_t SwitchStrokeFrameOrientation();
    int32_t ApplyFrameParagraphStyle();
    int32_t MoveStrokeFrames();
    int32_t ResizeStrokeFrames();
    int32_t UpdateStrokesPreview(WidgetID widget, MessageID change);

    UIDRef fFindParaStyle = kInvalidUIDRef, fFindCharStyle = kInvalidUIDRef;
    bool16 fSong = 0, fHeight = 0, fBGOn = 0, fFTOn = 0;
    UIDRef fFrameParaStyle = kInvalidUIDRef, fBGColor = kInvalidUIDRef, fFTColor = kInvalidUIDRef;
    PMReal fBGTint = 100, fFTTint = 100, fDx = 0, fDy = 0, fSize = 0;
    int32_t fLastStatus = 1;
    InterfacePtr<IAbortableCmdSeq> fSequence;
    SequenceMark fMark;
    bool16 fPreview = 0;
    UIDList fFrames;
    WideString fCharacters;
    std::vector<PMRect> fGlyphRects;

private:
    IPanelControlData* Panel() const { return GetPanelControlData(); }
    // Whether the box's value can lay out frames: finite; a size above 0 and
    // no larger than the front document's pasteboard reaches, an offset no
    // further; a tint from 0 to 100 percent.
    bool Usable(WidgetID box) const;
    // The size, the offsets and the tints of the families that are on; false,
    // after the alert "Invalid value", when one cannot be used.
    bool BoxesUsable() const;
    // One adornment family's step for every frame (false: background).
    int32_t ApplyFamily(bool foreground, int32_t k);
    int32_t ReapplyFamily(bool foreground);
    // Runs the step for every frame under a progress bar; 1 at the first
    // failure or cancel.
    int32_t ForEachFrame(const char* title, bool cancellable,
                         const std::function<int32_t(int32_t k, const UIDRef& frame)>& step);
    // The frame's fixed dimension set to the size about its anchor corner.
    ErrorCode ResizeToSize(const UIDRef& frame) const;
    UIDRef ChosenStyle(WidgetID dropDown) const;
    UIDRef ChosenSwatch(WidgetID dropDown) const;
    void EndSequence();
    void RollBack();
    void BeginSequence();
    void Restart();
    void Renew();
};

class strokesDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

// Sets the stroke-order adornment attributes of one family on the story's range.
ErrorCode ApplyStrokeAttributes(const ClassID& onOff, const ClassID& color, const ClassID& tint, const ClassID& source,
                                const UIDRef& story, const RangeData& range, const UIDRef& colorRef, PMReal tintValue,
                                const WideString& character);
// Switches the family off (its on/off attribute false) on the story's range.
ErrorCode TurnOffStrokeAttribute(const ClassID& onOff, const UIDRef& story, const RangeData& range);
// The document's stories in story-list order, each with its whole range when asked.
void CollectStories(IDocument* document, UIDList& stories, std::vector<RangeData>* ranges);
// Every page item of the front document (in groups and on the pasteboard
// too) whose keyed data holds a non-zero 16-bit value under the key, once.
void CollectMarkedItems(const PersistKey& key, UIDList& items);
