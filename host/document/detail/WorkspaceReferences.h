#pragma once
#include <map>

#include "host/base/UIDRef.h"

class DataBase;

// What items copied into another document use of their own document's
// workspace comes along: a swatch or an object style becomes the target's
// of the same name, or a copy of it made there when it has none (a style's
// swatches come the same way). Other references lead nowhere there
// (kInvalidUID). Each object is looked up or copied once per copy.
class WorkspaceReferences {
public:
    WorkspaceReferences(DataBase& from, DataBase& into) : fFrom(from), fInto(into) {}
    // The target's object for the source's UID.
    UID Bring(UID uid);

private:
    UID BringSwatch(UID swatch);
    UID BringObjectStyle(UID style);

    DataBase& fFrom;
    DataBase& fInto;
    std::map<UID, UID> fBrought;
};
