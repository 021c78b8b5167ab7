#pragma once
#include "host/base/HostAPI.h"
// Table and cell styles. Each kind is a style tree like the text styles
// (IStyleHierarchy nodes below a root, an IStyleGroupManager on the
// workspace: 0xB668 table styles, 0xB669 cell styles). A new document's table
// tree starts with "[No Table Style]" (its root style) and "[Basic Table]"
// (the default, which new tables get); its cell tree with "[None]", which
// every cell has until it is given another.
//
// A style sets attributes by class (real values). A table and each cell may
// also carry local overrides of those classes; what an attribute reads as is
// the override, else the style's value (TableAttributeValue).
#include <map>
#include <optional>

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"
#include "host/text/ITextStyles.h"

constexpr PMIID IID_ITABLESTYLEGROUPMANAGER = 0xB668;  // on the workspace
constexpr PMIID IID_ICELLSTYLEGROUPMANAGER = 0xB669;   // on the workspace
constexpr PMIID IID_ITABLESTYLEDATA = 0xB612;          // on a table
constexpr PMIID IID_ITABLEAREADATA = 0xB616;           // on commands
constexpr PMIID IID_ITABLESTYLEATTRIBUTES = 0xF4F003;  // on table and cell styles

// Commands. Both take the table as their item list.
// Drops the table's own overrides and keeps its style; its area data
// (0xB616) must lie inside the table (the whole area, ITableModel::GetTotalArea).
constexpr ClassID kClearTableOverridesCmdBoss = 0x20237;
// Gives every cell that its area data (0xB616) meets the cell style of its
// UIDRef data (0x1004); with its boolean data (0x1003) true the cells'
// overrides go too. Fails, changing nothing, for an area that leaves the
// table or a UID that is not a cell style of the table's document.
constexpr ClassID kApplyCellStyleCmdBoss = 0x20233;

// Attribute classes of tables and cells (values in points, tints in percent).
constexpr ClassID kTableStrokeWeightAttr = 0xF4F010;
constexpr ClassID kTableSpaceBeforeAttr = 0xF4F011;
constexpr ClassID kCellFillTintAttr = 0xF4F012;
constexpr ClassID kCellInsetAttr = 0xF4F013;
// Every attribute class of tables and cells.
constexpr ClassID kTableAttributeClasses[] = {kTableStrokeWeightAttr, kTableSpaceBeforeAttr, kCellFillTintAttr,
                                              kCellInsetAttr};

using TableAttrMap = std::map<ClassID, double>;

// A table or cell style's own attributes.
class ITableStyleAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESTYLEATTRIBUTES;
    virtual const TableAttrMap& GetAttributes() const = 0;
    virtual void SetAttribute(ClassID attribute, double value) = 0;  // direct edit
    virtual void RemoveAttribute(ClassID attribute) = 0;
};

// A table's styles and local overrides (0xB612 on the table). Cells are told
// by any address they cover; a merged cell has one style and one set of
// overrides. The setters are direct edits (an open sequence rolls them back),
// each journaled by itself.
class ITableStyleData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESTYLEDATA;
    // The cell style of the cell at the address (the cell tree's "[None]"
    // unless given another; kInvalidUID outside the grid), the cell's area
    // (empty outside) and whether the cell has overrides. Pointers may be null.
    virtual UID GetCellStyle(const GridAddress& address, GridArea* area = nullptr,
                             bool16* overridden = nullptr) const = 0;  // 5
    virtual UID GetTableStyle() const = 0;                             // 19
    virtual void SetTableStyle(UID style) = 0;
    virtual const TableAttrMap& GetTableOverrides() const = 0;
    virtual void SetTableOverride(ClassID attribute, double value) = 0;
    virtual void ClearTableOverrides() = 0;
    // Sets the style of the cell at the address; false outside the grid.
    virtual bool SetCellStyle(const GridAddress& address, UID style) = 0;
    // The overrides of the cell at the address; empty outside the grid.
    virtual TableAttrMap GetCellOverrides(const GridAddress& address) const = 0;
    virtual bool SetCellOverride(const GridAddress& address, ClassID attribute, double value) = 0;
    virtual bool ClearCellOverrides(const GridAddress& address) = 0;
};

// The cell area of a table command (0xB616).
class ITableAreaData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEAREADATA;
    virtual void Set(const GridArea& area) = 0;  // 3
    virtual GridArea GetArea() const = 0;
};

// Making and finding table and cell styles (host code, the runner, tests).
// kind is IID_ITABLESTYLEGROUPMANAGER or IID_ICELLSTYLEGROUPMANAGER.
namespace HOST_API TableStyles {
// The kind's group manager of the database's workspace, with a reference; null for another kind.
IStyleGroupManager* QueryGroupManager(IDataBase* db, PMIID kind);
// A new style at the end of the group (kInvalidUID: the root); kInvalidUID
// when the group is not of that tree, the name is empty or taken there.
UID CreateStyle(IDataBase* db, PMIID kind, const WideString& name, UID group = kInvalidUID);
UID CreateGroup(IDataBase* db, PMIID kind, const WideString& name, UID group = kInvalidUID);
// The first style of that name or full path in tree order; kInvalidUID when none.
UID FindStyle(IDataBase* db, PMIID kind, const WideString& nameOrPath);
// What the attribute reads as on the table (address null) or on the cell at
// the address: its override, else its style's value; none when neither sets it.
std::optional<double> TableAttributeValue(const UIDRef& table, ClassID attribute, const GridAddress* address = nullptr);
}  // namespace TableStyles
