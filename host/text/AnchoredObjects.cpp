/*
 * Passes the copying, pasting, removal and grid lookup of objects anchored in text to hooks that
 * other code registers, so this code needs no knowledge of the kinds of object. Text edits go
 * through here too: a deletion changes the text first and then tells the hooks, an insertion puts
 * the text in first and then makes its objects.
 */
#include "host/text/detail/AnchoredObjects.h"

#include <optional>

#include "host/document/detail/WorkspaceReferences.h"

namespace {
std::vector<AnchoredObjectHooks>& Hooks() {
    // Local to the function, so it exists by the time a static record in another source file
    // registers, whatever the order of static initialisation.
    static std::vector<AnchoredObjectHooks> hooks;
    return hooks;
}
}  // namespace

AnchoredObjectHookRecord::AnchoredObjectHookRecord(AnchoredObjectHooks hooks) { Hooks().push_back(std::move(hooks)); }

std::shared_ptr<const AnchoredObjectCopy> AnchoredObjects::Copy(const UIDRef& story, UID object) {
    // The first hook to answer wins; one with no copy function, or that gives null, passes the
    // object on to the next.
    for (const auto& h : Hooks())
        if (auto copy = h.copy ? h.copy(story, object) : nullptr) return copy;
    return nullptr;
}

UID AnchoredObjects::Paste(const UIDRef& story, const AnchoredObjectCopy& copy, int32_t index) {
    for (const auto& h : Hooks())
        if (UID made = h.paste ? h.paste(story, copy, index) : kInvalidUID; made != kInvalidUID) return made;
    return kInvalidUID;
}

// Unlike the lookups, this does not stop at a first taker: each hook must itself ignore objects
// that are not its own.
void AnchoredObjects::Removed(const UIDRef& story, UID object) {
    for (const auto& h : Hooks())
        if (h.removed) h.removed(story, object);
}

std::optional<AnchoredGrid> AnchoredObjects::Grid(const UIDRef& story, UID object) {
    for (const auto& h : Hooks())
        if (auto grid = h.grid ? h.grid(story, object) : std::nullopt) return grid;
    return std::nullopt;
}

void AnchoredObjects::DeleteText(ITextModel* model, const UIDRef& story, int32_t at, int32_t length) {
    if (length <= 0) return;
    // Read before the deletion, while the anchors are still in the text.
    const std::vector<UID> objects = model->GetAnchoredObjects(at, length);
    model->DoDelete(at, length);
    for (UID object : objects) Removed(story, object);
}

namespace {

// Text of another document brings what it and its objects name once for
// all of them: the WorkspaceReferences made while it is pasted share this.
void OpenCopy(std::optional<WorkspaceReferences>& references, const UIDRef& story, const TextScrap& scrap) {
    if (scrap.source && scrap.source != story.GetDataBase()) references.emplace(scrap.source, story.GetDataBase());
}

}  // namespace

void AnchoredObjects::InsertText(ITextModel* model, const UIDRef& story, int32_t at, const TextScrap& scrap) {
    // Must outlive PasteCopies, so that text and objects share it; stays empty within one
    // document.
    std::optional<WorkspaceReferences> references;
    OpenCopy(references, story, scrap);
    model->DoInsert(at, scrap);
    AnchoredObjects::PasteCopies(model, story, at, scrap);
}

void AnchoredObjects::AppendToMainText(ITextModel* model, const UIDRef& story, const TextScrap& scrap) {
    std::optional<WorkspaceReferences> references;
    OpenCopy(references, story, scrap);
    // Taken before the append, which lengthens the span: the scrap's first character lands here.
    const int32_t at = model->GetPrimaryStoryThreadSpan();
    model->DoAppendToMainText(scrap);
    AnchoredObjects::PasteCopies(model, story, at, scrap);
}

void AnchoredObjects::PasteCopies(ITextModel* model, const UIDRef& story, int32_t at, const TextScrap& scrap) {
    for (const auto& [offset, copy] : scrap.objects) {
        // Offsets count from the scrap's start: with at 10, offset 3 anchors at 13. One outside
        // the scrap would touch neighbouring text, so it is skipped.
        if (!copy || offset < 0 || offset >= scrap.text.Length()) continue;
        if (UID made = AnchoredObjects::Paste(story, *copy, at + offset); made != kInvalidUID)
            model->DoSetAnchoredObject(at + offset, made);
    }
}
