#pragma once
#include <string>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/UIDList.h"
#include "host/document/IPathGeometry.h"
#include "host/document/detail/DataBase.h"
#include "host/strings/WideString.h"

// Builds and changes document structure directly in the model. Commands use
// these; so do the document list and the runner. Every change goes through
// the objects' own operations, so a command sequence can roll it back.

constexpr PMReal kDefaultPageWidth = 595.276;  // A4
constexpr PMReal kDefaultPageHeight = 841.89;
constexpr PMReal kSpreadGap = 36;  // between spreads on the pasteboard

// Fills an empty database with a document: workspace and swatches ("None",
// "Paper", "Black" (the default), "Red", "Green", "Blue", "Cyan", "Magenta",
// "Yellow"), one layer, one spread of one page. Returns the document.
HOST_API UIDRef BuildNewDocument(DataBase& db, const WideString& name, PMReal pageWidth = kDefaultPageWidth,
                                 PMReal pageHeight = kDefaultPageHeight);

// A new spread with pages, after the given index (-1: at the end). Spreads
// are stacked down the pasteboard; pages sit side by side in their spread.
HOST_API UIDRef AddSpread(const UIDRef& document, int32_t pageCount, int32_t position = -1);
// A master spread with pages at the end of the master spreads; master spreads
// stack down a pasteboard of their own, like the spreads. Its pages are no
// part of the document's page list.
HOST_API UIDRef AddMasterSpread(const UIDRef& document, int32_t pageCount, const WideString& name);
// A page at the end of the spread, the size of the document's first page.
HOST_API UIDRef AddPage(const UIDRef& spread);
// The spread layer of the document's n-th content layer on the spread: the
// document's layer n + 1, since its layer 0 stands for the pages.
HOST_API UIDRef GetContentLayer(const UIDRef& spread, int32_t contentIndex = 0);

// A page item of the class under the parent (a spread layer or a group), at
// the end of its children, with the paths in the parent's coordinates; under
// no parent for UID 0 of a database (pasteboard coordinates then).
HOST_API UIDRef CreatePageItem(const UIDRef& parent, ClassID cls, const std::vector<PMPath>& paths);
// Groups items of one parent; the group takes the place of the first.
// kInvalidUIDRef, nothing changed, for items GroupProblem refuses.
HOST_API UIDRef GroupItems(const UIDList& items);
// Why the items cannot be grouped (no items, more than one parent, a chain
// of parents that the group would make too long); empty when they can.
HOST_API std::string GroupProblem(const UIDList& items);
// Puts the group's children into its parent, in the group's place and in
// their order, where they show now (the group's transform goes into theirs);
// the group goes. The children; an empty list for an item that is no group.
HOST_API UIDList UngroupItems(const UIDRef& group);

// Moves `count` pages from the spread's page `first` (from 0) into a new
// spread right after it, with the page items that lie on them (the centre of
// their bounds on the page); pages and items keep their places relative to
// their spread, and the spreads after it move down to make room. The new
// spread; kInvalidUIDRef, nothing changed, for pages the spread does not
// have or all of its pages.
HOST_API UIDRef MovePagesToNewSpread(const UIDRef& spread, int32_t first, int32_t count);
// Puts the spread's pages side by side from its origin, in their order, tops
// kept; the items that lie on a page move with it.
HOST_API void ArrangeSpreadPages(const UIDRef& spread);
// Takes the item and everything below it out of the document.
HOST_API void DeletePageItem(const UIDRef& item);
// A deep copy of the item under the parent of the target database (kInvalidUID:
// no parent); UIDs inside the copy are renumbered. Copied into another
// database, the swatches and object styles it uses are the target's of the
// same name, or copies of them (WorkspaceReferences); other references to the
// source's objects are dropped.
HOST_API UIDRef CopyPageItem(const UIDRef& item, IDataBase* target, UID parent);
// Copies several items at once (other modules learn of them as one copy, so
// that copied frames of one thread stay one thread). The copies, in order;
// an empty list when an item does not exist (nothing is copied then).
HOST_API UIDList CopyPageItems(const UIDList& items, IDataBase* target, UID parent);

// The swatch of that name in the document's workspace; kInvalidUID when none.
HOST_API UID FindSwatch(IDataBase* db, const WideString& name);
// The document object of a database.
HOST_API UIDRef GetDocumentRef(IDataBase* db);
