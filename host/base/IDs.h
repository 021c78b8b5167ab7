#pragma once
#include <compare>
#include <cstdint>
#include <functional>

// Every kind of ID has its own space: one number may be an interface, a boss
// class, an action and an implementation at once without clashing.
template <class Space>
struct IDValue {
    uint32_t value = 0;
    constexpr IDValue() = default;
    constexpr IDValue(uint32_t v) : value(v) {}
    constexpr uint32_t Get() const { return value; }
    friend constexpr auto operator<=>(IDValue, IDValue) = default;
};

template <class Space>
struct std::hash<IDValue<Space>> {
    size_t operator()(IDValue<Space> id) const noexcept { return std::hash<uint32_t>()(id.value); }
};

using PMIID = IDValue<struct InterfaceIDSpace>;
using ClassID = IDValue<struct ClassIDSpace>;
using ImplementationID = IDValue<struct ImplementationIDSpace>;
using PluginID = IDValue<struct PluginIDSpace>;
using WidgetID = IDValue<struct WidgetIDSpace>;
using ActionID = IDValue<struct ActionIDSpace>;
using ServiceID = IDValue<struct ServiceIDSpace>;
using RsrcID = IDValue<struct ResourceIDSpace>;
using NodeType = IDValue<struct NodeTypeSpace>;
using PersistKey = IDValue<struct PersistKeySpace>;
using MessageID = IDValue<struct MessageIDSpace>;
// An alert whose "do not show again" answer the host remembers.
using AlertID = IDValue<struct AlertIDSpace>;

// The name of an ID space as ID tables, symbol files and messages write it.
template <class ID>
constexpr const char* kIDSpaceName = nullptr;
template <>
constexpr const char* kIDSpaceName<PMIID> = "PMIID";
template <>
constexpr const char* kIDSpaceName<ClassID> = "ClassID";
template <>
constexpr const char* kIDSpaceName<ImplementationID> = "ImplementationID";
template <>
constexpr const char* kIDSpaceName<PluginID> = "PluginID";
template <>
constexpr const char* kIDSpaceName<WidgetID> = "WidgetID";
template <>
constexpr const char* kIDSpaceName<ActionID> = "ActionID";
template <>
constexpr const char* kIDSpaceName<ServiceID> = "ServiceID";
template <>
constexpr const char* kIDSpaceName<RsrcID> = "RsrcID";
template <>
constexpr const char* kIDSpaceName<NodeType> = "NodeType";
template <>
constexpr const char* kIDSpaceName<PersistKey> = "PersistKey";
template <>
constexpr const char* kIDSpaceName<MessageID> = "MessageID";
template <>
constexpr const char* kIDSpaceName<AlertID> = "AlertID";

using bool16 = int16_t;
using ErrorCode = int32_t;
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kFailure = 1;
