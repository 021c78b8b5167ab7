#pragma once
// Commands that set the session's find criteria (the find-and-change options,
// 0x8401) one part at a time, as a find dialog does before it searches. Each
// carries a flag (0x841D): true writes the session's options, false leaves
// them and succeeds. Each writes the current search mode's options unless it
// says otherwise:
// - 0x840A, string data 0x1007: the find text (operation 34).
// - 0x840B, string data 0x1007: the change text (36).
// - 0x8419, integer data 0x1002: the search mode, 1 text and 2 GREP (10 with
//   the value less one); another value fails.
// - 0x8409, integer data 0x1002: the scope options of a kind of search (22,
//   18, 20, 16, 24, 26): 1 the text's own (every one off), 2 the whole
//   document's (footnotes and hidden text included, locked and hidden layers,
//   locked stories and master pages not); another value fails.
// - 0x8414, find-format data 0x8406: the find paragraph and character styles
//   (52, 51); a style not given is no filter.
// - 0x8418: no find styles; 0x8417: no change styles (55, 54).
// - 0x842D, without data: the text mode's own flags back to their defaults
//   (whole word and case off, kana and width sensitive on: 30, 4, 6, 8).
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"

constexpr ClassID kSetFindTextCmdBoss = 0x840A;
constexpr ClassID kSetChangeTextCmdBoss = 0x840B;
constexpr ClassID kSetSearchModeCmdBoss = 0x8419;
constexpr ClassID kSetScopeOptionsCmdBoss = 0x8409;
constexpr ClassID kSetFindFormatCmdBoss = 0x8414;
constexpr ClassID kClearFindFormatCmdBoss = 0x8418;
constexpr ClassID kClearChangeFormatCmdBoss = 0x8417;
constexpr ClassID kResetTextFlagsCmdBoss = 0x842D;

constexpr PMIID IID_IFINDCRITERIASTRINGDATA = 0x1007;  // an IStringData
constexpr PMIID IID_IFINDCRITERIAFLAGDATA = 0x841D;    // an IBoolData
constexpr PMIID IID_IFINDFORMATDATA = 0x8406;

constexpr ImplementationID kFindCriteriaCmdImpl = 0xF4C020;
constexpr ImplementationID kFindFormatDataImpl = 0xF4C021;

// The styles a find looks for (0x8406).
class IFindFormatData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDFORMATDATA;
    virtual void SetDataBase(IDataBase* db) = 0;  // 7
    virtual void SetCharStyle(UID style) = 0;     // 17
    virtual void SetParaStyle(UID style) = 0;     // 19
    virtual UIDRef GetCharStyle() const = 0;
    virtual UIDRef GetParaStyle() const = 0;
};
