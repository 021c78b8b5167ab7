// The apply-object-style command and the object-style utilities.
#include <algorithm>

#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/IObjectStyleUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IGraphicStyle.h"

namespace {

// Holds the arguments of ApplyObjectStyle until the command runs.
class ApplyObjectStyleCmdData : public CPMUnknown<IApplyObjectStyleCmdData> {
public:
    using InterfaceType = IApplyObjectStyleCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(UID style, const K2Vector<ClassID>& attributes, bool16 clearOthers) override {
        fStyle = style;
        // The list is copied, so the caller may change or drop its own afterwards.
        fAttributes = attributes;
        fClearOthers = clearOthers;
    }
    UID GetStyle() const override { return fStyle; }
    const K2Vector<ClassID>& GetAttributes() const override { return fAttributes; }
    bool16 GetClearOthers() const override { return fClearOthers; }

private:
    UID fStyle = kInvalidUID;
    K2Vector<ClassID> fAttributes;
    bool16 fClearOthers = 0;
};

// Each of the three attributes is decided separately for each item: take the style's value, reset
// to the default, or leave alone.
class ApplyObjectStyleCmd : public Command {
public:
    explicit ApplyObjectStyleCmd(IPMUnknown* boss) : Command(boss, "Apply Object Style") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IApplyObjectStyleCmdData> data{QueryData<IApplyObjectStyleCmdData>()};
        IDataBase* db = fItems.GetDataBase();
        if (!data || !db) return kFailure;
        // The data holds only the style's UID, which means something in one database alone. It is
        // looked up in the items' database, which is why ApplyObjectStyle insists that styles and
        // items share one.
        InterfacePtr<IObjectStyleAttributes> style{Instantiate<IObjectStyleAttributes>({db, data->GetStyle()})};
        if (!style) return kFailure;
        const K2Vector<ClassID>& listed = data->GetAttributes();
        // True only when the style has a value for the class and the caller listed it. If fill and
        // stroke are listed and the style sets only the fill, the fill is taken from the style,
        // while stroke and weight are reset with clearOthers and otherwise kept.
        auto sets = [&](ClassID cls) {
            return style->HasAttribute(cls) && std::find(listed.begin(), listed.end(), cls) != listed.end();
        };
        for (UID u : fItems) {
            UIDRef item(db, u);
            if (!item.ExistsInDB()) return kFailure;
            // Recorded before the fill and stroke check, so an item without them still remembers
            // its style if it has this interface. It is recorded whichever attributes are listed.
            if (InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(item)})
                applied->SetAppliedStyle(data->GetStyle());
            InterfacePtr<IGraphicStyle> g{Instantiate<IGraphicStyle>(item)};
            if (!g) continue;  // groups and guides have no fill or stroke
            if (sets(kFillSwatchAttrBoss))
                g->SetFillSwatch(style->GetFillSwatch());
            else if (data->GetClearOthers())
                g->SetFillSwatch(kInvalidUID);
            if (sets(kStrokeSwatchAttrBoss))
                g->SetStrokeSwatch(style->GetStrokeSwatch());
            else if (data->GetClearOthers())
                g->SetStrokeSwatch(kInvalidUID);
            if (sets(kStrokeWeightAttrBoss))
                g->SetStrokeWeight(style->GetStrokeWeight());
            else if (data->GetClearOthers())
                g->SetStrokeWeight(1);
        }
        // Also reached when no item had a fill or stroke: items passed over do not count as
        // failures.
        return kSuccess;
    }
};

// Checks what the command itself cannot see, namely the styles object, then hands over the rest as
// one command.
class ObjectStyleUtils : public CPMUnknown<IObjectStyleUtils> {
public:
    using InterfaceType = IObjectStyleUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode ApplyObjectStyle(const UIDList& items, IWorkspaceStyles* styles, UID style,
                               const K2Vector<ClassID>& attributes, bool16 clearOthers) override {
        // The null test must come first, since the other two use the pointer. A style unknown to
        // the workspace or a different database is refused before a command is made.
        if (!styles || !styles->HasObjectStyle(style) || GetDataBase(styles) != items.GetDataBase()) return kFailure;
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyObjectStyleCmdBoss)};
        InterfacePtr<IApplyObjectStyleCmdData> data(cmd.get(), IID_IAPPLYOBJECTSTYLECMDDATA);
        if (!cmd || !data) return kFailure;
        cmd->SetItemList(items);
        // Items and data are filled in before processing, as the command reads both when it runs.
        data->Set(style, attributes, clearOthers);
        return CmdUtils::ProcessCommand(cmd);
    }
};

HOST_IMPLEMENTATION(ApplyObjectStyleCmdData, kApplyObjectStyleCmdDataImpl);
HOST_IMPLEMENTATION(ApplyObjectStyleCmd, kApplyObjectStyleCmdImpl);
HOST_IMPLEMENTATION(ObjectStyleUtils, kObjectStyleUtilsImpl);
HostClassAddIn gApplyObjectStyle(kApplyObjectStyleCmdBoss, "kApplyObjectStyleCmdBoss",
                                 {{IID_ICOMMAND, kApplyObjectStyleCmdImpl},
                                  {IID_IAPPLYOBJECTSTYLECMDDATA, kApplyObjectStyleCmdDataImpl}});
// Joins the shared utilities boss, while the command and its data above form a boss of their own.
HostClassAddIn gObjectStyleUtils(kUtilsBoss, nullptr, {{IID_IOBJECTSTYLEUTILS, kObjectStyleUtilsImpl}});

}  // namespace
