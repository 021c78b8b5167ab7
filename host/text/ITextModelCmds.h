#pragma once
// The text-model commands of a story (0x2FE on the story): text edits, and
// commands over a
// range of one attribute strand (the character strand 0x235 or the paragraph
// strand 0x236; on the paragraph strand the range grows to whole
// paragraphs), built from a shared attribute list. The caller processes them
// (CmdUtils::ProcessCommand), so they join the open sequence and roll back
// with it; each costs what it changes. A range outside the story, or that
// reaches past its end, fails the command with nothing changed.
#include <memory>

#include "host/base/SelectionTypes.h"
#include "host/commands/ICommand.h"
#include "host/strings/WideString.h"
#include "host/text/ITextAttribute.h"

class ITextModelCmds : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODELCMDS;
    // Gives [start, start + length) of the strand the values the list's
    // attributes hold now (as local overrides). With a reference; null for
    // another strand or no list.
    virtual ICommand* QueryApplyCommand(int32_t start, int32_t length, const std::shared_ptr<AttributeBossList>& list,
                                        ClassID strand) = 0;
    // Takes the overrides of the list's classes, and only those, off
    // [start, start + length) of the strand; other overrides and the styles
    // stay. With a reference; null for another strand or no list.
    virtual ICommand* QueryClearOverridesCommand(int32_t start, int32_t length,
                                                 const std::shared_ptr<AttributeBossList>& list, ClassID strand) = 0;
    // Text commands of the story, with a reference: insert the text at the
    // position, delete the range, delete count characters at the position.
    // Bad positions fail when processed, with nothing changed.
    virtual ICommand* QueryInsertCommand(int32_t position, const std::shared_ptr<WideString>& text,
                                         int32_t unused) = 0;                                   // 6
    virtual ICommand* QueryDeleteCommand(const RangeData& range, int32_t unused) = 0;           // 7
    virtual ICommand* QueryDeleteCommand(int32_t position, int32_t count, int32_t unused) = 0;  // 8
};
