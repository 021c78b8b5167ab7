#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "host/base/HostAPI.h"
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"

class DataBase;
class IDataBase;

// What a copy into another document uses of its own document comes along:
// a swatch, an object style, a text, table or cell style becomes the
// target's of the same name, or a copy of it made there when it has none
// (what that copy names comes the same way); a font family record becomes
// the target's record of that family; an object that the copy copied itself
// (a page item) becomes its copy. Other references lead nowhere there
// (kInvalidUID). Each object is looked up or copied once per copy: while
// one WorkspaceReferences lives, every other made for the same two
// databases (the text, the tables and the page items that one copy brings)
// shares what it brought. The copies made are direct edits.
class HOST_API WorkspaceReferences {
public:
    WorkspaceReferences(IDataBase* from, IDataBase* into);
    ~WorkspaceReferences();
    WorkspaceReferences(const WorkspaceReferences&) = delete;
    WorkspaceReferences& operator=(const WorkspaceReferences&) = delete;

    // The target's object for the source's UID.
    UID Bring(UID uid);
    // From now on the source's object is the target's `to` (a copy made
    // before what it names is brought, so that a chain that comes back to
    // it ends).
    void Take(UID from, UID to);
    // Whether the source's object has been brought or taken already.
    bool Brought(UID uid) const;
    // The target's object is one this copy made (not the target's own).
    void NoteMade(UID copy);
    bool Made(UID uid) const;
    DataBase& From() const { return fFrom; }
    DataBase& Into() const { return fInto; }

    // How an object of a class that a module above the document keeps is
    // brought (text styles, table and cell styles).
    using Bringer = std::function<UID(WorkspaceReferences& references, UID uid)>;

private:
    UID BringSwatch(UID swatch);
    UID BringObjectStyle(UID style);
    UID BringFontFamily(UID record);
    void JoinColorGroup(UID swatch, UID copy);
    // The source's colour group that holds the swatch first, read once per copy.
    UID SourceGroupOf(UID swatch);

    DataBase& fFrom;
    DataBase& fInto;
    WorkspaceReferences* fShared = nullptr;  // the one this shares, or null
    std::map<UID, UID> fBrought;
    std::set<UID> fMade;
    std::optional<std::map<UID, UID>> fSourceGroups;
};

// Entered at static initialisation by the module that keeps the class.
struct HOST_API WorkspaceReferenceHookRecord {
    WorkspaceReferenceHookRecord(ClassID cls, WorkspaceReferences::Bringer bring);
};
