/*
 * Gives a test a document and runs index commands on it: each helper creates a command, fills its
 * data interface, processes it and hands back the result or the item made. CreateIndex has to come
 * first, because adding, finding and deleting entries all go through the topic list it makes. The
 * document and its database come from TextDocument, while the helpers here hold no state of their
 * own.
 */
#pragma once
// A document with an index, and the index commands run as a plug-in runs them.
#include "host/core/ISession.h"
#include "host/document/detail/DocumentFile.h"
#include "host/index/IIndexCmdData.h"
#include "host/index/IIndexUtils.h"
#include "host/index/IPageReference.h"
#include "host/index/detail/IndexRecords.h"
#include "tests/support/TextFixture.h"

// An entry of the levels' (display, sort) texts, from the top.
inline TopicEntry Entry(std::initializer_list<std::pair<std::u16string, std::u16string>> levels) {
    TopicEntry entry;
    for (const auto& [display, sort] : levels) {
        if (entry.numLevels < kMaxTopicLevels) {
            entry.levels[entry.numLevels].display = WideString(display);
            entry.levels[entry.numLevels].sort = WideString(sort);
        }
        // Levels are counted even when there is no room to store them: five levels leave numLevels
        // at 5 with four stored. Tests use this to build an entry that is too deep, so numLevels
        // alone is no bound for a loop over the array.
        ++entry.numLevels;
    }
    return entry;
}

class IndexDocument : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // The records are reached through static calls, not through this Host, so calls left by an
        // earlier test would be counted here.
        IndexRecords::Clear();
    }
    UIDRef Workspace() { return fDocument->GetDocWorkspace(); }
    ErrorCode CreateIndex() {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kCreateIndexCmdBoss));
        InterfacePtr<ICreateIndexCmdData> data(cmd, IID_ICREATEINDEXCMDDATA);
        data->Set(Workspace());
        cmd->SetItemList(UIDList(Workspace()));
        return CmdUtils::ProcessCommand(cmd);
    }
    UIDRef ListRef() {
        InterfacePtr<IIndexUtils> utils(fHost.GetSession(), IID_IINDEXUTILS);
        return utils->GetTopicListRef(fDB);
    }
    InterfacePtr<ITopicList> List() { return InterfacePtr<ITopicList>{Instantiate<ITopicList>(ListRef())}; }
    // Runs an entry command; its result and the first item it answers.
    ErrorCode EntryCommand(ClassID cls, PMIID data, const TopicEntry& entry, UIDRef* item = nullptr) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(cls));
        InterfacePtr<ITopicEntryCmdData> d(cmd, data);
        d->Set(ListRef(), entry);
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        // The item is written on failure too, as an invalid reference when the command answers
        // nothing.
        if (item) *item = cmd->GetItemList().IsEmpty() ? kInvalidUIDRef : cmd->GetItemList().GetRef(0);
        return e;
    }
    UIDRef Add(const TopicEntry& entry) {
        UIDRef topic;
        // ASSERT cannot be used in a function that returns a value, so a failure is noted and the
        // test goes on.
        EXPECT_EQ(EntryCommand(kAddTopicEntryCmdBoss, IID_IADDTOPICCMDDATA, entry, &topic), kSuccess);
        return topic;
    }
    UIDRef Find(const TopicEntry& entry) {
        UIDRef topic;
        // Finding nothing is an ordinary answer and not a test failure; tests use it to show that
        // a topic is gone.
        return EntryCommand(kFindTopicCmdBoss, IID_IFINDTOPICCMDDATA, entry, &topic) == kSuccess ? topic
                                                                                                 : kInvalidUIDRef;
    }
    ErrorCode Delete(const TopicEntry& entry) {
        return EntryCommand(kDeleteTopicEntryCmdBoss, IID_IDELETETOPICCMDDATA, entry);
    }
    // A page reference of the topic at the range of the frame's story.
    ErrorCode Reference(const UIDRef& topic, const UIDRef& frame, RangeData range, UIDRef* made = nullptr) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kAddPageReferenceCmdBoss));
        InterfacePtr<IPageRefCmdData>(cmd, IID_IPAGEREFCMDDATA)->Set(topic, Story(frame));
        InterfacePtr<IRangeData>(cmd, IID_IRANGEDATA)->Set(range);
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        if (made && e == kSuccess) *made = cmd->GetItemList().GetRef(0);
        return e;
    }
    RangeData RangeOf(const UIDRef& reference) {
        InterfacePtr<IPageReference> r{Instantiate<IPageReference>(reference)};
        // Negative starts are refused for references, so this range matches no real place and a
        // comparison fails cleanly.
        return r ? r->GetRange() : RangeData(-2, -2);
    }
    int32_t PageOf(const UIDRef& reference) {
        InterfacePtr<IPageReference> r{Instantiate<IPageReference>(reference)};
        return PageReferences::PageNumber({fDB, r->GetPage()});
    }
    // Runs the change inside a sequence that is then rolled back to its start.
    template <class F>
    void RolledBack(F&& change) {
        InterfacePtr<IAbortableCmdSeq> seq(CmdUtils::BeginAbortableCmdSeq());
        // The mark must precede the change, and the sequence is ended before it is rolled back. A
        // failed ASSERT inside the change returns from the lambda only, so the roll-back still
        // runs.
        const SequenceMark mark = CmdUtils::SetSequenceMark(seq);
        change();
        CmdUtils::EndCommandSequence(seq);
        CmdUtils::RollBackCommandSequence(seq, mark);
    }
};
