#pragma once
#include "host/base/IDs.h"

// IDs of find and change. Host numbers where the plug-ins name them; private
// ones at 0xF4C000 and above.

// Interfaces.
constexpr PMIID IID_IFINDCHANGEOPTIONS = 0x8401;  // on the session (its preferences)
constexpr PMIID IID_IFINDCHANGECMDDATA = 0x8402;  // on the find and change commands
constexpr PMIID IID_IFINDSEARCHSERVICE = 0x8404;  // on a search service (class 0x8425)
constexpr PMIID IID_IFINDCHANGECONTEXT = 0x8409;  // on the find-and-change object
constexpr PMIID IID_IFINDCHANGEUTILS = 0x840D;    // on the utilities boss
constexpr PMIID IID_ITEXTSOURCE = 0xF4C001;
constexpr PMIID IID_IFINDSCOPE = 0xF4C002;
constexpr PMIID IID_IFINDSEARCHSTATE = 0xF4C003;

// Boss classes.
constexpr ClassID kFindChangeObjectBoss = 0x8401;  // the find-and-change object, service provider 0x8401
constexpr ClassID kFindNextCmdBoss = 0x8402;
constexpr ClassID kChangeCmdBoss = 0x8403;
constexpr ClassID kChangeAllCmdBoss = 0x8405;
constexpr ClassID kFindSearchServiceBoss = 0x8425;
constexpr ClassID kFindScopeBoss = 0xF4C001;
constexpr ClassID kTextBufferBoss = 0xF4C002;

// Services: the find-and-change object is asked for as service 0x8401 of class 0x8401.
constexpr ServiceID kFindChangeService = 0x8401;

// Implementations.
constexpr ImplementationID kFindChangeOptionsImpl = 0xF4C001;
constexpr ImplementationID kFindChangeContextImpl = 0xF4C002;
constexpr ImplementationID kFindChangeCmdDataImpl = 0xF4C003;
constexpr ImplementationID kFindNextCmdImpl = 0xF4C004;
constexpr ImplementationID kChangeCmdImpl = 0xF4C005;
constexpr ImplementationID kChangeAllCmdImpl = 0xF4C006;
constexpr ImplementationID kFindSearchServiceImpl = 0xF4C007;
constexpr ImplementationID kFindScopeImpl = 0xF4C008;
constexpr ImplementationID kFindChangeUtilsImpl = 0xF4C009;
constexpr ImplementationID kFindSearchStateImpl = 0xF4C00A;
constexpr ImplementationID kTextBufferImpl = 0xF4C00B;
constexpr ImplementationID kStoryTextSourceImpl = 0xF4C00C;

// What the find command reports (command data operation 3).
enum FindStatus : int32_t {
    kFindDidNotRun = 0,       // no search in progress, or the pattern failed
    kFindMatch = 1,           // a match was found (find) or text was changed (change, change all)
    kFindNoFurtherMatch = 2,  // the scope holds no further match; the search has ended
};
