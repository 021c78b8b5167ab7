#pragma once
// A name kept with an object and saved with it, for any interface that gets
// and sets a WideString name (page items, master spreads).
#include "host/document/CPMPersist.h"
#include "host/document/IPMStream.h"
#include "host/strings/WideString.h"

template <class Interface>
class PersistentName : public CPMPersist<Interface> {
public:
    using InterfaceType = Interface;
    using CPMPersist<Interface>::CPMPersist;
    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override {
        this->PreDirty();
        fName = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferString(fName); }

private:
    WideString fName;
};
