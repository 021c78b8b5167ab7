#pragma once
// How every tool finds what it works on: the front document, its database,
// the selection, the page items inside groups, the front view and the default
// swatch. None of these changes anything; each gives an empty or nil result
// when the document, selection or interface is missing.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDList.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/geometry/PMRect.h"

// No reference is added.
IDocument* GetFrontDocument();
IDataBase* GetFrontDocumentDataBase(const IPMUnknown* object = nullptr);
// Kind 0x17F: the selected page items; 0x27E: the story of the text
// selection; 0xB617: the selected table; any other kind: an empty list.
UIDList GetSelectedItems(int32_t kind);
// The layout selection's items (when a list is given) and its key item;
// an empty list and an invalid key unless the selection has exactly one
// layout target.
void GetLayoutSelection(UIDRef& key, UIDList* items = nullptr);
// The range of the text selection (empty [0, 0) without one); the story when asked.
void GetTextSelectionRange(RangeData& range, UIDRef* story = nullptr);
// The cell of the table selection, or the cell that holds the start of the
// text selection; (-1, -1) when there is none. The table is set when the
// selection lies in one, even when no cell matches.
void GetSelectedCellAddress(GridAddress& address, UIDRef* table = nullptr);
bool IsItemInLayoutSelection(const IPMUnknown* selection, const UIDRef& item);
// Every given item and every item below it, parents before children (see the .cpp for the order).
void FlattenGroups(const UIDList& items, UIDList& out);
// Appends the tables of every story of the document, stories in story-list
// order, each story's tables in its table-list order. An empty list without a
// database takes the document's; a list of another database gets nothing.
void CollectDocumentTables(UIDList& out, const UIDRef& document);
PMRect GetFrontViewBounds();
// The front document's spread under the centre of its view, with a reference
// the caller releases; null when the centre lies on no spread.
IPMUnknown* GetSpreadInView();
// The larger side of the front document's pasteboard: the longest length a
// tool takes for the document (a size, an offset, an edge, a radius); 0
// without a front document.
PMReal GetPasteboardExtent();
UIDRef GetDefaultSwatchRef();
