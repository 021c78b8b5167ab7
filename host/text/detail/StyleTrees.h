#pragma once
#include <string>
#include "host/base/HostAPI.h"
// Building blocks of the document's style trees, shared by the text styles and
// the table and cell styles. Direct edits.
#include <functional>
#include <initializer_list>

#include "host/text/ITextStyles.h"

// A new node of the class under the parent, named (its ITextStyle's name, else
// its own); kInvalidUID, nothing made, for what StyleNodeProblem refuses.
HOST_API UID NewStyleNode(IDataBase* db, ClassID cls, UID parent, const WideString& name, int32_t kind);
// Why no node of that name can be made under the parent: the parent is no
// node, the name is empty, a sibling has the name, or the node would stand
// more than 64 levels deep in its tree, counting the root (a chain that does
// not open); empty when it can.
HOST_API std::string StyleNodeProblem(IDataBase* db, UID parent, const WideString& name);
// The group to add to: the tree's root for kInvalidUID, else a group or the
// root of the manager's tree; kInvalidUID for anything else.
HOST_API UID StyleGroupOf(IDataBase* db, IStyleGroupManager* mgr, UID group);
// The first style of the tree with that name or full path, in tree order;
// kInvalidUID when none. Trees keep an index of their nodes by name and by
// path, kept in step as nodes are made, renamed and removed, and by undo:
// a look-up does not walk the tree.
HOST_API UID FindStyleInTree(IDataBase* db, IStyleGroupManager* mgr, const WideString& nameOrPath);
// The same for a node of the kind (IStyleHierarchy::kStyle, kGroup), passing
// over those that `skip` names.
HOST_API UID FindNodeInTree(IDataBase* db, IStyleGroupManager* mgr, const WideString& nameOrPath, int32_t kind,
                            const std::function<bool(UID)>& skip = {});
// The parent's child of that name (and kind; 0: any); kInvalidUID when none.
HOST_API UID StyleChildNamed(IDataBase* db, UID parent, const WideString& name, int32_t kind = 0);

class WorkspaceReferences;
// The target's style for a style of one of the source's trees of the kinds
// (style group managers on the workspace, tried in order): the root style
// for the root style, else the style of the same full path, else the first
// of the same name that is the target's own (not one this copy made: two
// styles of one name in other groups stay two); else a new node of the style's class of that name, in
// groups of its path that are made where the target has none, and `made` is
// set (so is it for a style of no tree, which comes as a style of no tree).
// The caller gives a new style what it sets. kInvalidUID when the target
// lacks the tree or has no room for the style.
HOST_API UID FindOrMakeStyleLike(WorkspaceReferences& references, UID style, std::initializer_list<PMIID> kinds,
                                 bool* made);
