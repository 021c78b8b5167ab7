#pragma once
// The responder to document signals: prepares new and opened documents for
// the plug-in's tools, copies the fonts of a saved document beside it, and
// gives page items with word-cloud data their adornment.
#include <array>
#include <functional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/strings/PMString.h"

class IDocument;
class ISignalMgr;

// The adornment attribute classes every document's root paragraph style
// holds, in the order they are added.
extern const std::array<ClassID, 47> kRootStyleAdornmentAttributes;

// Adds the class with its default to the root style of the style group (and
// to the workspace's own text attributes) of the signal's document, unless
// there; a document that was not modified stays unmodified.
void AddAttributeToRootStyle(ClassID attribute, ISignalMgr* signalMgr, PMIID styleGroup);
// Appends the paths of the font files of the fonts the document uses: per
// family in the used-font list's order, per style, each file of the font.
void ListUsedFontFiles(IDocument* document, K2Vector<PMString>& paths);
// Gives each item the page-item adornment of the class unless it has one.
void AddPageItemAdornment(const UIDList& items, ClassID adornment, int32_t flags);
// Copies each file into the folder under its own name, replacing a file of
// that name there (a symbolic link there is replaced, never written
// through); a file that cannot be copied is passed over. `each`, when
// given, hears each index first.
void CopyFilesInto(const K2Vector<PMString>& paths, const PMString& folder,
                   const std::function<void(int32_t)>& each = {});
// Copies the front document's font files into "Document fonts" beside the
// last saved document, replacing older copies of the same names.
void CopyDocumentFonts();
