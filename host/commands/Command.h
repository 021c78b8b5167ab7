#pragma once
#include "host/commands/ICommand.h"
#include "host/core/CPMUnknown.h"

// Base of the host's commands: keeps the items, the name and the state; a
// command implements Do and may replace its item list with what it made.
class Command : public CPMUnknown<ICommand> {
public:
    using InterfaceType = ICommand;
    Command(IPMUnknown* boss, const char* name) : CPMUnknown(boss), fName(name) {}

    void SetItemList(const UIDList& items) override { fItems = items; }
    const UIDList& GetItemList() const override { return fItems; }
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override { fName = name; }
    CommandState GetCommandState() const override { return fState; }
    void SetCommandState(CommandState state) override { fState = state; }
    ErrorCode Execute() override { return Do(); }

protected:
    virtual ErrorCode Do() = 0;
    // A data interface of the command's own boss, with a reference.
    template <class T>
    T* QueryData(PMIID iid = T::kDefaultIID) const { return static_cast<T*>(QueryInterface(iid)); }
    UIDList fItems;

private:
    PMString fName;
    CommandState fState = kNotDone;
};
