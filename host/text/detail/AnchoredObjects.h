#pragma once
#include "host/base/HostAPI.h"
// Objects anchored in text (tables, footnotes, page items) belong to a module above the text: what
// the text module asks of that module goes through these hooks. Changes that
// the hooks make are direct edits, so they roll back with the change around
// them.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/base/UIDRef.h"
#include "host/text/ITextModel.h"

// A grid that an object lays out in the frame of its anchor: rows by columns,
// each cell an area (bottom and right exclusive) and the text thread it shows.
struct AnchoredGrid {
    struct Cell {
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        int32_t start = 0, span = 0;  // the cell's text thread, its end mark included
    };
    int32_t rows = 0, cols = 0;
    std::vector<Cell> cells;
    // Per row: its set height, whether it grows to its text, its maximum.
    struct RowSize {
        double height = 0;
        bool grow = true;
        double maximum = 1e7;
    };
    std::vector<RowSize> rowSizes;  // empty: every row as its text needs
    std::vector<double> colWidths;  // 0 (or none): a share of what is left
    int32_t headerRows = 0, footerRows = 0;
    bool repeatHeader = true, repeatFooter = true;
    double border = 0;
};

struct AnchoredObjectHooks {
    // A copy of an object anchored in the story; null for an object the module does not own.
    std::function<std::shared_ptr<const AnchoredObjectCopy>(const UIDRef& story, UID object)> copy;
    // A new object of the story made from a copy of the module's, for the
    // anchor at the index (the text is in place, the anchor not yet set);
    // kInvalidUID otherwise.
    std::function<UID(const UIDRef& story, const AnchoredObjectCopy& copy, int32_t index)> paste;
    // The object's anchor went (or its story goes): the object goes with it.
    std::function<void(const UIDRef& story, UID object)> removed;
    // How the object lays out, when it is a grid of the module's.
    std::function<std::optional<AnchoredGrid>(const UIDRef& story, UID object)> grid;
};

// Entered at static initialisation by each module that owns anchored objects.
struct HOST_API AnchoredObjectHookRecord {
    explicit AnchoredObjectHookRecord(AnchoredObjectHooks hooks);
};

namespace HOST_API AnchoredObjects {
std::shared_ptr<const AnchoredObjectCopy> Copy(const UIDRef& story, UID object);
UID Paste(const UIDRef& story, const AnchoredObjectCopy& copy, int32_t index);
void Removed(const UIDRef& story, UID object);
std::optional<AnchoredGrid> Grid(const UIDRef& story, UID object);

// The edits of text commands that keep anchored objects with their anchors:
// deleting text deletes the objects anchored in it; inserting a scrap makes
// the objects it carries anew, anchored where their copies' anchors land.
void DeleteText(ITextModel* model, const UIDRef& story, int32_t at, int32_t length);
void InsertText(ITextModel* model, const UIDRef& story, int32_t at, const TextScrap& scrap);
// The same after the main text's end mark (ITextModel::DoAppendToMainText).
void AppendToMainText(ITextModel* model, const UIDRef& story, const TextScrap& scrap);
// The scrap's objects made anew and anchored where the scrap's text stands
// at the index, in any thread (a table's cells keep their items so); a table
// or a footnote stands in the main text only, elsewhere its anchor anchors nothing.
void PasteCopies(ITextModel* model, const UIDRef& story, int32_t at, const TextScrap& scrap);
}  // namespace AnchoredObjects
