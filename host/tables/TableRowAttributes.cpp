// Row attributes and the commands that apply them (ITableAttributes.h).
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/detail/TableGrid.h"

namespace {

// Holds row attributes as small objects with one int32_t or PMReal each, and applies a list of
// them to a run of table rows. The value holder and the text-attribute interface sit on the same
// boss, so the interface reads and writes whichever holder it finds beside it. The command takes
// its rows and its attribute list from data interfaces on its own boss, so both must be set, and
// one table listed, before it runs. It checks the rows and every value first and only then changes
// the row sizes, in one edit.
template <class Interface, class Stored>
class ValueOf : public CPMUnknown<Interface> {
public:
    using InterfaceType = Interface;
    using CPMUnknown<Interface>::CPMUnknown;
    Stored Get() const override { return fValue; }
    void Set(const Stored& value) override { fValue = value; }

private:
    Stored fValue{};
};
using TableAttrInt32 = ValueOf<ITableAttrInt32, int32_t>;
using TableAttrReal = ValueOf<ITableAttrReal, PMReal>;

// The attribute interface of a row attribute, so that it goes into an AttributeBossList.
class TableAttribute : public CPMUnknown<ITextAttribute> {
public:
    using InterfaceType = ITextAttribute;
    using CPMUnknown::CPMUnknown;
    // The class comes from the boss this object sits on, so one implementation serves both row
    // attributes.
    ClassID GetAttributeClass() const override { return GetClass(this); }
    std::optional<TextAttrValue> GetValue() const override {
        // The holder present on the boss decides the type of the result: int32_t stays as it is
        // and PMReal comes out as double. A boss with neither gives nullopt.
        if (InterfacePtr<ITableAttrInt32> v(this, IID_ITABLEATTRINT32); v) return TextAttrValue(v->Get());
        if (InterfacePtr<ITableAttrReal> v(this, IID_ITABLEATTRREAL); v) return TextAttrValue(double(v->Get()));
        return std::nullopt;
    }
    bool16 SetValue(const TextAttrValue& value) override {
        // Holder and value must agree in type, as nothing is converted. An int32_t given to the
        // maximum-height attribute, which holds a PMReal, returns 0 and leaves the old value.
        if (InterfacePtr<ITableAttrInt32> v(this, IID_ITABLEATTRINT32); v && std::holds_alternative<int32_t>(value)) {
            v->Set(std::get<int32_t>(value));
            return 1;
        }
        if (InterfacePtr<ITableAttrReal> v(this, IID_ITABLEATTRREAL); v && std::holds_alternative<double>(value)) {
            v->Set(std::get<double>(value));
            return 1;
        }
        return 0;
    }
};

class TableRowRangeData : public CPMUnknown<ITableRowRangeData> {
public:
    using InterfaceType = ITableRowRangeData;
    using CPMUnknown::CPMUnknown;
    void Set(int32_t firstRow, int32_t count) override { fRows = {firstRow, count}; }
    RowRange Get() const override { return fRows; }

private:
    RowRange fRows;
};

// Shares the list with whoever set it. The command reads the values when it runs, so a change made
// to the list in between still counts.
class TableAttrListData : public CPMUnknown<ITableAttrListData> {
public:
    using InterfaceType = ITableAttrListData;
    using CPMUnknown::CPMUnknown;
    void Set(const std::shared_ptr<AttributeBossList>& list) override { fList = list; }
    std::shared_ptr<AttributeBossList> Get() const override { return fList; }

private:
    std::shared_ptr<AttributeBossList> fList;
};

class ApplyRowAttrCmd : public Command {
public:
    explicit ApplyRowAttrCmd(IPMUnknown* boss) : Command(boss, "Row Attributes") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITableRowRangeData> rows{QueryData<ITableRowRangeData>()};
        InterfacePtr<ITableAttrListData> list{QueryData<ITableAttrListData>()};
        if (!rows || !list || !list->Get() || fItems.Length() != 1 || !fItems.GetRef(0).ExistsInDB()) return kFailure;
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>(fItems.GetRef(0))};
        const TableGrid* grid = GetTableGrid(model.get());
        const RowRange r = rows->Get();
        // Written as a subtraction so that a large start and count cannot overflow. With 5 rows,
        // start 3 and count 2 pass (3 > 3 is false), while start 3 and count 3 fail (3 > 2).
        if (!grid || r.start < 0 || r.count < 1 || r.start > grid->rows - r.count) return kFailure;
        const TextAttrMap values = list->Get()->GetValues();
        // One attribute of another class, of the wrong type or out of range refuses the whole list
        // before any row has changed.
        for (const auto& [cls, value] : values) {
            const bool grows = cls == kRowAutoGrowAttrBoss && std::holds_alternative<int32_t>(value);
            // The 1e-8 lets through a height that misses a limit by rounding; the value is stored
            // as given, not clamped.
            const bool maximum = cls == kRowMaxHeightAttrBoss && std::holds_alternative<double>(value) &&
                                 std::get<double>(value) >= Tables::kSmallestRowHeight - 1e-8 &&
                                 std::get<double>(value) <= Tables::kLargestRowHeight + 1e-8;
            if (!grows && !maximum) return kFailure;
        }
        EditTableSizes(model.get(), [&](TableGrid& g) {
            for (const auto& [cls, value] : values)
                for (int32_t i = r.start; i < r.start + r.count; ++i) {
                    TableRowSize& size = g.rowSizes[size_t(i)];
                    // Only two classes get past the check above, so the else branch is the maximum
                    // height and std::get finds the type it asks for. Any nonzero grow value is
                    // stored as 1.
                    if (cls == kRowAutoGrowAttrBoss)
                        size.grow = std::get<int32_t>(value) != 0 ? 1 : 0;
                    else
                        size.maximum = std::get<double>(value);
                }
        });
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(TableAttrInt32, kTableAttrInt32Impl);
HOST_IMPLEMENTATION(TableAttrReal, kTableAttrRealImpl);
HOST_IMPLEMENTATION(TableAttribute, kTableAttributeImpl);
HOST_IMPLEMENTATION(TableRowRangeData, kTableRowRangeDataImpl);
HOST_IMPLEMENTATION(TableAttrListData, kTableAttrListDataImpl);
HOST_IMPLEMENTATION(ApplyRowAttrCmd, kApplyRowAttrCmdImpl);
HostClassAddIn gAutoGrow(kRowAutoGrowAttrBoss, "kRowAutoGrowAttrBoss",
                         {{IID_ITABLEATTRINT32, kTableAttrInt32Impl}, {IID_ITEXTATTRIBUTE, kTableAttributeImpl}});
HostClassAddIn gMaxHeight(kRowMaxHeightAttrBoss, "kRowMaxHeightAttrBoss",
                          {{IID_ITABLEATTRREAL, kTableAttrRealImpl}, {IID_ITEXTATTRIBUTE, kTableAttributeImpl}});
// Shared by both command bosses below, which therefore behave alike. It must stay above them,
// since objects in one source file are initialised in order of definition.
const std::vector<InterfaceBinding> kRowAttrCmd{{IID_ICOMMAND, kApplyRowAttrCmdImpl},
                                                {IID_ITABLEROWRANGEDATA, kTableRowRangeDataImpl},
                                                {IID_ITABLEATTRLISTDATA, kTableAttrListDataImpl}};
HostClassAddIn gApplyRowAttr(kApplyRowAttrCmdBoss, "kApplyRowAttrCmdBoss", kRowAttrCmd);
HostClassAddIn gApplyRowCellAttr(kApplyRowCellAttrCmdBoss, "kApplyRowCellAttrCmdBoss", kRowAttrCmd);

}  // namespace
