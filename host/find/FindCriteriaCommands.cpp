// The commands that set the session's find criteria (IFindCriteria.h).
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindCriteria.h"

namespace {

// Carries the styles of a find-format command. One database serves both styles and is joined to
// them only when a getter is called, so the setters may run in any order. The pointer is kept as
// given and not released here.
class FindFormatData : public CPMUnknown<IFindFormatData> {
public:
    using InterfaceType = IFindFormatData;
    using CPMUnknown::CPMUnknown;
    void SetDataBase(IDataBase* db) override { fDB = db; }
    void SetCharStyle(UID style) override { fChar = style; }
    void SetParaStyle(UID style) override { fPara = style; }
    UIDRef GetCharStyle() const override { return fChar == kInvalidUID ? kInvalidUIDRef : UIDRef(fDB, fChar); }
    UIDRef GetParaStyle() const override { return fPara == kInvalidUID ? kInvalidUIDRef : UIDRef(fDB, fPara); }

private:
    IDataBase* fDB = nullptr;
    UID fChar = kInvalidUID, fPara = kInvalidUID;
};

// One class for the eight commands: the command's class says what it writes.
class FindCriteriaCmd : public Command {
public:
    explicit FindCriteriaCmd(IPMUnknown* boss) : Command(boss, "Find Criteria") {}

protected:
    // Picks the work by the command's class. In each branch the checks come before the first
    // write, so a command that returns kFailure has changed no option.
    ErrorCode Do() override {
        const ClassID cls = GetClass(this);
        InterfacePtr<IBoolData> flag(this, IID_IFINDCRITERIAFLAGDATA);
        // Only the reset command is bound without a flag; for the others a missing flag is a
        // failure.
        if (cls != kResetTextFlagsCmdBoss && !flag) return kFailure;
        // A flag that is off makes the command succeed and leave the options alone, before its
        // other data are looked at.
        if (flag && !flag->Get()) return kSuccess;
        InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
        if (!options) return kFailure;
        // Text, scope and style changes go to the mode in force now, so a command that switches
        // the mode must run before those that fill in its criteria.
        const int32_t mode = options->GetSearchMode();
        if (cls == kSetFindTextCmdBoss || cls == kSetChangeTextCmdBoss) {
            InterfacePtr<IStringData> text(this, IID_IFINDCRITERIASTRINGDATA);
            if (!text) return kFailure;
            if (cls == kSetFindTextCmdBoss)
                options->SetFindString(text->GetString().GetWideString(), mode);
            else
                options->SetChangeString(text->GetString().GetWideString(), mode);
        } else if (cls == kSetSearchModeCmdBoss || cls == kSetScopeOptionsCmdBoss) {
            InterfacePtr<IIntData> value(this, IID_IINTDATA);
            // Both commands count from 1. For the search mode, 1 becomes 0 (text) and 2 becomes 1
            // (grep).
            if (!value || value->Get() < 1 || value->Get() > 2) return kFailure;
            if (cls == kSetSearchModeCmdBoss) {
                options->SetSearchMode(value->Get() - 1);
            } else {
                // With 2, footnotes and hidden text are included; with 1 they are left out. The
                // other four are switched off in both cases.
                const bool16 document = value->Get() == 2;
                options->SetIncludeLockedLayers(0, mode);
                options->SetIncludeLockedStories(0, mode);
                options->SetIncludeHiddenLayers(0, mode);
                options->SetIncludeMasterPages(0, mode);
                options->SetIncludeFootnotes(document, mode);
                options->SetIncludeHiddenText(document, mode);
            }
        } else if (cls == kSetFindFormatCmdBoss) {
            InterfacePtr<IFindFormatData> format(this, IID_IFINDFORMATDATA);
            if (!format) return kFailure;
            // Both styles are written each time, so the pair replaces the earlier filter as a
            // whole.
            options->SetFindParaStyle(format->GetParaStyle().GetUID(), format->GetParaStyle().GetDataBase(), mode);
            options->SetFindCharStyle(format->GetCharStyle().GetUID(), format->GetCharStyle().GetDataBase(), mode);
        } else if (cls == kClearFindFormatCmdBoss) {
            options->SetFindParaStyle(kInvalidUID, nullptr, mode);
            options->SetFindCharStyle(kInvalidUID, nullptr, mode);
        } else if (cls == kClearChangeFormatCmdBoss) {
            options->SetChangeParaStyle(kInvalidUID, nullptr, mode);
            options->SetChangeCharStyle(kInvalidUID, nullptr, mode);
        } else {
            // The reset command ends here. It writes the text set whatever the mode in force, and
            // the grep set stays as it was.
            options->SetWholeWord(0, IFindChangeOptions::kTextSearch);
            options->SetCaseSensitive(0, IFindChangeOptions::kTextSearch);
            options->SetKanaSensitive(1, IFindChangeOptions::kTextSearch);
            options->SetWidthSensitive(1, IFindChangeOptions::kTextSearch);
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(FindFormatData, kFindFormatDataImpl);
HOST_IMPLEMENTATION(FindCriteriaCmd, kFindCriteriaCmdImpl);

// Adds the command implementation to a class's data interfaces. The list is taken by value, so the
// append touches only this copy.
std::vector<InterfaceBinding> Criteria(std::vector<InterfaceBinding> data) {
    data.push_back({IID_ICOMMAND, kFindCriteriaCmdImpl});
    return data;
}
// The IDs in these bindings must match the ones Do() asks for. They stand before gCriteria because
// objects at namespace scope in one file are initialised in order of definition.
const InterfaceBinding kFlag{IID_IFINDCRITERIAFLAGDATA, kBoolDataImpl};
const InterfaceBinding kText{IID_IFINDCRITERIASTRINGDATA, kStringDataImpl};
const InterfaceBinding kInt{IID_IINTDATA, kIntDataImpl};

HostClassAddIn gCriteria[] = {
    {kSetFindTextCmdBoss, "kSetFindTextCmdBoss", Criteria({kFlag, kText})},
    {kSetChangeTextCmdBoss, "kSetChangeTextCmdBoss", Criteria({kFlag, kText})},
    {kSetSearchModeCmdBoss, "kSetSearchModeCmdBoss", Criteria({kFlag, kInt})},
    {kSetScopeOptionsCmdBoss, "kSetScopeOptionsCmdBoss", Criteria({kFlag, kInt})},
    {kSetFindFormatCmdBoss, "kSetFindFormatCmdBoss", Criteria({kFlag, {IID_IFINDFORMATDATA, kFindFormatDataImpl}})},
    {kClearFindFormatCmdBoss, "kClearFindFormatCmdBoss", Criteria({kFlag})},
    {kClearChangeFormatCmdBoss, "kClearChangeFormatCmdBoss", Criteria({kFlag})},
    {kResetTextFlagsCmdBoss, "kResetTextFlagsCmdBoss", Criteria({})}};

}  // namespace
