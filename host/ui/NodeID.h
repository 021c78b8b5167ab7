#pragma once
#include <memory>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/document/IPMStream.h"
#include "host/strings/PMString.h"
#include "host/ui/UIIDs.h"

// The data of one tree-view node. Each node class has its own node type;
// nodes of one type are ordered by Compare.
class NodeIDClass {
public:
    virtual ~NodeIDClass() = default;
    virtual NodeType GetNodeType() const = 0;
    // <0, 0 or >0; only called with a node of the same type.
    virtual int32_t Compare(const NodeIDClass* other) const = 0;
    virtual NodeIDClass* Clone() const = 0;
    // The node's data on a stream: reading replaces it, and a stream that
    // fails leaves it as it was. A node without data of its own streams nothing.
    virtual void Read(IPMStream*) {}
    virtual void Write(IPMStream*) const {}
    virtual PMString GetDescription() const { return PMString(); }
};

// A node of a tree, shared and never changed once made; empty for "no node".
class NodeID {
public:
    NodeID() = default;
    // Adopts the node.
    explicit NodeID(NodeIDClass* node) : fNode(node) {}

    const NodeIDClass* Get() const { return fNode.get(); }
    const NodeIDClass* operator->() const { return fNode.get(); }
    bool IsValid() const { return fNode != nullptr; }
    explicit operator bool() const { return IsValid(); }
    NodeType GetNodeType() const { return fNode ? fNode->GetNodeType() : NodeType(0); }

    friend bool operator==(const NodeID& a, const NodeID& b) {
        if (!a.fNode || !b.fNode) return a.fNode == b.fNode;
        return a.GetNodeType() == b.GetNodeType() && a.fNode->Compare(b.fNode.get()) == 0;
    }

private:
    std::shared_ptr<const NodeIDClass> fNode;
};

using NodeIDList = std::vector<NodeID>;

// The host's integer node (type 0x602); list adapters number their rows with it.
class HOST_API IntNodeID : public NodeIDClass {
public:
    explicit IntNodeID(int32_t value) : fValue(value) {}
    static NodeID Create(int32_t value) { return NodeID(new IntNodeID(value)); }
    int32_t Get() const { return fValue; }
    NodeType GetNodeType() const override { return kIntNodeType; }
    int32_t Compare(const NodeIDClass* other) const override {
        int32_t o = static_cast<const IntNodeID*>(other)->fValue;
        return fValue < o ? -1 : fValue > o ? 1 : 0;
    }
    NodeIDClass* Clone() const override { return new IntNodeID(fValue); }
    void Read(IPMStream* s) override { s->XferInt32(fValue); }
    void Write(IPMStream* s) const override {
        int32_t v = fValue;
        s->XferInt32(v);
    }

private:
    int32_t fValue;
};
