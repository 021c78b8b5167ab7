#pragma once
// Collecting text matches with the host's own find engine. The only state
// these touch is the session's find-and-change options and its search in
// progress; they change no text.
#include <array>

#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/find/IFindChangeOptions.h"
#include "host/strings/WideString.h"

// The session's find-and-change object (the context's boss), with a
// reference; null when missing.
IPMUnknown* QueryFindChangeObject();

// 0 after putting the session's find-and-change options back to the host's
// defaults; 1 when the session has none.
int32_t ResetFindChangeOptions();

// Runs the find command of the class (0x8402) over the scope until the search
// ends, appending each match [start, end) to the list in the order found. Any
// search left in progress by an earlier caller is ended first, so the scope
// given is the one searched. Stops, with the search ended, when a reported
// match does not lie past the one before (a search that no longer advances).
// 0 success, also when nothing matched; 1 when an object is missing, a
// command fails or the search did not run; matches found before stay listed.
int32_t CollectFindMatches(ClassID findCommand, IPMUnknown* scope, K2Vector<RangeData>& matches);

// Resets the session's options and sets a search of the mode (0 text, 1
// GREP) for the find text with both style filters; the options, or null
// (nothing set) when there are none.
InterfacePtr<IFindChangeOptions> BeginFind(int32_t mode, const WideString& findText, const UIDRef& paraStyle,
                                           const UIDRef& charStyle);
InterfacePtr<IFindChangeOptions> BeginGrepFind(const WideString& pattern, const UIDRef& paraStyle,
                                               const UIDRef& charStyle);

// Collects every match of the find set up over the scope and resets the
// options; 1 without a scope or when the search fails.
int32_t FinishFind(IPMUnknown* scope, K2Vector<RangeData>& matches);

// Resets the options and sets a GREP search of the pattern with both style
// filters and the eight flags, then answers a scope over the range of the
// story (with a reference); null when the options or the scope fail.
IPMUnknown* QueryGrepRangeScope(const WideString& pattern, const IPMUnknown* story, const RangeData& range,
                                const UIDRef& paraStyle, const UIDRef& charStyle, const std::array<bool16, 8>& flags);

// Every match of the GREP pattern in the range of the story (any interface
// of its text) whose text has both styles (kInvalidUIDRef: any). Flags 1 to 8
// go to the options operations 22, 18, 20, 16, 24, 26, 6 and 8; flags 1 to 6
// also make the scope. Returns the result of the final reset (0); 1 when the
// options, the scope or the search fail, the options then left as set.
int32_t GrepFindAllInRange(K2Vector<RangeData>& matches, const WideString& pattern, const IPMUnknown* story,
                           const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                           bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                           bool16 flag8);
