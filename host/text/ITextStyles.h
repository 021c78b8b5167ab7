#pragma once
#include "host/base/HostAPI.h"
// Paragraph and character styles of a document: each kind is a tree of style
// groups and styles below a root node, kept by a group manager on the
// workspace (0xCA0C paragraph styles, 0xCA0D character styles). A style is a
// kTextStyleBoss: its ITextStyle (name, based-on style, attributes), its node
// in the tree (0xCA0B) and its attribute list (0x21B).
#include <optional>

#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/text/TextAttributes.h"

constexpr PMIID IID_ITEXTATTRIBUTELIST = 0x21B;
constexpr PMIID IID_ISTYLEHIERARCHY = 0xCA0B;
constexpr PMIID IID_IPARASTYLEGROUPMANAGER = 0xCA0C;
constexpr PMIID IID_ICHARSTYLEGROUPMANAGER = 0xCA0D;

// Private IDs of the style module.
constexpr ClassID kStyleGroupBoss = 0xF4D001;  // a style group, and the root node of each tree
constexpr ImplementationID kStyleHierarchyImpl = 0xF4D001;
constexpr ImplementationID kParaStyleGroupManagerImpl = 0xF4D002;
constexpr ImplementationID kCharStyleGroupManagerImpl = 0xF4D003;
constexpr ImplementationID kStyleAttributeListImpl = 0xF4D004;
constexpr ImplementationID kWorkspaceTextAttributesImpl = 0xF4D005;
// The table and cell style trees' managers, bound on the workspace by the tables module.
constexpr ImplementationID kTableStyleGroupManagerImpl = 0xF4D006;
constexpr ImplementationID kCellStyleGroupManagerImpl = 0xF4D007;

// Separates the names of a node's path.
constexpr char16_t kStylePathSeparator = 0xE00B;

// A node of a style tree (0xCA0B on styles and groups).
class IStyleHierarchy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLEHIERARCHY;
    enum Kind : int32_t { kRoot = 1, kStyle = 2, kGroup = 3 };
    virtual int32_t GetKind() const = 0;
    // A style's name is its ITextStyle name; a group keeps its own.
    virtual WideString GetName() const = 0;
    // The names from below the root down to this node, joined by U+E00B.
    virtual WideString GetFullPath() const = 0;
    virtual UID GetParentUID() const = 0;  // kInvalidUID for the root
    virtual UID GetRootUID() const = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual UID GetChildUID(int32_t index) const = 0;    // kInvalidUID out of range
    virtual int32_t GetChildIndex(UID child) const = 0;  // -1 when not a child
    // Direct edits; TextStyles below keeps parents and children in step.
    virtual void SetKind(int32_t kind) = 0;
    virtual void SetGroupName(const WideString& name) = 0;
    virtual void SetParentUID(UID parent) = 0;
    virtual void AddChild(UID child, int32_t at = -1) = 0;
    virtual void RemoveChild(UID child) = 0;
};

// The styles of one kind (0xCA0C, 0xCA0D on the workspace).
class IStyleGroupManager : public IPMUnknown {
public:
    virtual UID GetRootHierarchyUID() const = 0;  // the tree's root node
    virtual UID GetRootStyleUID() const = 0;      // "[No Paragraph Style]", "[None]"
    virtual UID GetDefaultStyleUID() const = 0;   // "[Basic Paragraph]", "[None]"
    // Whether the style is a style (not a group) of this tree.
    virtual bool16 HasStyle(UID style) const = 0;
    virtual void SetTree(UID root, UID rootStyle, UID defaultStyle) = 0;
};

// A list of text attributes by class (0x21B): on a style its own attributes,
// on the workspace the document's text defaults.
class ITextAttributeList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRIBUTELIST;
    virtual int32_t CountAttributes() const = 0;
    virtual ClassID GetClassOfNth(int32_t index) const = 0;  // ascending class order
    virtual bool16 HasAttribute(ClassID attribute) const = 0;
    virtual std::optional<TextAttrValue> GetValue(ClassID attribute) const = 0;
    // Adds the attribute or replaces its value.
    virtual void ApplyAttribute(ClassID attribute, const TextAttrValue& value) = 0;
    virtual void RemoveAttribute(ClassID attribute) = 0;
};

// Making and finding styles (host code, the runner and tests). Changes are
// direct edits of the model, so an open command sequence rolls them back.
namespace HOST_API TextStyles {
// The group manager of a kind (0xCA0C or 0xCA0D) of the database's workspace, with a reference.
IStyleGroupManager* QueryGroupManager(IDataBase* db, PMIID kind);
// Gives a new workspace its two trees and the text defaults (new documents).
void BuildDefaultStyles(const UIDRef& workspace);
// A new style at the end of the group (kInvalidUID: the root node), based on
// basedOn (kInvalidUID: the kind's root style). kInvalidUID when the kind,
// the group or the based-on style is not of that tree, the name is empty, or
// the group holds a node of that name already.
UID CreateStyle(IDataBase* db, PMIID kind, const WideString& name, UID group = kInvalidUID, UID basedOn = kInvalidUID);
// A new empty style group; the same refusals.
UID CreateGroup(IDataBase* db, PMIID kind, const WideString& name, UID group = kInvalidUID);
// The first style of that name (or full path) in tree order; kInvalidUID when none.
UID FindStyle(IDataBase* db, PMIID kind, const WideString& nameOrPath);
// Whether the style may be applied as a paragraph (else character) style:
// a text style that is not in the other kind's tree.
bool CanApply(IDataBase* db, UID style, bool paragraph);
// Every node below the root, depth first, parents before children.
std::vector<UID> WalkTree(IDataBase* db, UID root);
}  // namespace TextStyles
