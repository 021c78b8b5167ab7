#pragma once
// Driving the host's find-and-change engine: the session's options, its
// search in progress and the find, change and change-all commands. Every text
// tool goes through these; none searches text itself.
#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

class ITextModel;

// Flags 1 to 6 and 9, 10 go to options 22, 18, 20, 16, 24, 26, 6, 8 of the
// mode; flags 7 and 8 (whole word, case) to 30 and 4, in text mode only.
void SetFindChangeOptionFlags(int32_t mode, bool16 flag1, bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5,
                              bool16 flag6, bool16 flag7, bool16 flag8, bool16 flag9, bool16 flag10);
void SetFindChangeStrings(int32_t mode, const WideString& findText, const WideString& changeText);
// kInvalidUIDRef for a filter not used (clears one left by an earlier run).
void SetFindChangeStyleFilters(int32_t mode, const UIDRef& findPara, const UIDRef& findChar, const UIDRef& changePara,
                               const UIDRef& changeChar);
// -1 ends the search in progress and forgets the last error.
void SetFindChangeContextState(int32_t state);

// Both run on the search in progress when there is one; otherwise they start
// one over the range of the story. 0 when the command ran, 1 otherwise.
// `changes`, when given, receives how many matches were changed (1 when the
// command does not say).
int32_t ChangeAllInRange(ITextModel* story, const RangeData& range, int32_t* changes = nullptr);
// Finds the next match and changes it. Out-parameters given as null are not
// written; without a match the found flag is 0 and the others stay as they were.
int32_t FindNextAndChange(ITextModel* story, const RangeData& range, bool16* found = nullptr,
                          UIDRef* foundStory = nullptr, RangeData* changed = nullptr);

// Every match of the pattern in the story (any interface of it), in the
// order found. 0 success (also without a match), 1 failure.
int32_t GrepFindAllInStory(K2Vector<RangeData>& matches, const WideString& pattern, const IPMUnknown* story,
                           const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1, bool16 flag2, bool16 flag3,
                           bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag9, bool16 flag10);

// Why the last search of the session stopped with an error; empty otherwise.
PMString GetFindChangeError();
