#pragma once
#include "host/commands/ICommand.h"
#include "host/core/BlockPool.h"
#include "host/core/CPMUnknown.h"

// Base of the host's commands: keeps the items, the name and the state; a
// command implements Do and may replace its item list with what it made.
class Command : public CPMUnknown<ICommand> {
public:
    using InterfaceType = ICommand;
    Command(IPMUnknown* boss, const char* name) : CPMUnknown(boss), fDefaultName(name) {}
    // Commands are made and dropped by the million.
    HOST_POOLED_OBJECT

    void SetItemList(const UIDList& items) override { fItems = items; }
    const UIDList& GetItemList() const override { return fItems; }
    // The class's name is made into a string only when asked: most commands never are.
    PMString GetName() const override { return fNamed ? fName : PMString(fDefaultName); }
    void SetName(const PMString& name) override {
        fName = name;
        fNamed = true;
    }
    CommandState GetCommandState() const override { return fState; }
    void SetCommandState(CommandState state) override { fState = state; }
    ErrorCode Execute() override { return Do(); }
    // Back to the items, name and state of a new command, for a boss that
    // is made into a new command again (see TextModelCmds).
    void Renew() {
        fItems = UIDList();
        // Mostly never named: no string is made and moved for it.
        if (fNamed) fName = PMString();
        fNamed = false;
        fState = kNotDone;
    }

protected:
    virtual ErrorCode Do() = 0;
    // A data interface of the command's own boss, with a reference.
    template <class T>
    T* QueryData(PMIID iid = T::kDefaultIID) const {
        return static_cast<T*>(QueryInterface(iid));
    }
    UIDList fItems;

private:
    const char* fDefaultName;
    PMString fName;
    bool fNamed = false;
    CommandState fState = kNotDone;
};
