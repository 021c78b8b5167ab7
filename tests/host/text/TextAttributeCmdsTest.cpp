// Text attributes as objects, the attribute list, the story's text-model
// commands (0x2FE) and the strands' style query (0x20A).
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/commands/detail/CommandFailures.h"
#include "host/commands/detail/EditStep.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/core/CreateObject.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/AttrSet.h"
#include "tests/support/TextFixture.h"

namespace {

constexpr ClassID kBold = 0xF4A1F0;  // a test's own attribute class: a local bold

// Registered with the process's attributes: a boolean test class of its own.
struct TestAttributes {
    TestAttributes() { TextAttributes::Register(kBold, false, TextAttributes::Scope::kCharacter); }
} gTestAttributes;

InterfacePtr<ITextAttribute> Attribute(ClassID cls, const TextAttrValue& value) {
    return InterfacePtr<ITextAttribute>(CreateTextAttribute(cls, value));
}

TEST(TextAttributeObjects, NewAttributesHoldTheirDefaultAndTakeOnlyValuesOfTheirKind) {
    Host host;
    struct Case {
        ClassID cls;
        PMIID kind;
        TextAttrValue initial, other;
    };
    const Case cases[] = {{kTextAttrRubyFlagBoss, IID_ITEXTATTRBOOLEAN, false, true},
                          {kTextAttrRubyStringBoss, IID_ITEXTATTRWIDESTRING, WideString(), WideString(u"běi jīng")},
                          {kTextAttrPointSizeBoss, IID_ITEXTATTRREAL, 12.0, 9.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls.Get());
        InterfacePtr<IPMUnknown> value(CreateObject(c.cls, c.kind));
        ASSERT_TRUE(value);
        InterfacePtr<ITextAttribute> attribute(value, IID_ITEXTATTRIBUTE);
        ASSERT_TRUE(attribute);
        EXPECT_EQ(attribute->GetAttributeClass(), c.cls);
        EXPECT_EQ(attribute->GetValue(), c.initial);
        EXPECT_TRUE(attribute->SetValue(c.other));
        EXPECT_EQ(attribute->GetValue(), c.other);
        EXPECT_FALSE(attribute->SetValue(int32_t(3)));
        EXPECT_FALSE(attribute->SetValue(UID(7)));
        EXPECT_EQ(attribute->GetValue(), c.other);
    }
    InterfacePtr<ITextAttrBoolean> flag(CreateObject<ITextAttrBoolean>(kTextAttrRubyFlagBoss));
    flag->Set(1);
    EXPECT_EQ(InterfacePtr<ITextAttribute>(flag, IID_ITEXTATTRIBUTE)->GetValue(), TextAttrValue(true));
    // A UID attribute made from the kind's parent class starts at no UID.
    EXPECT_EQ(Attribute(kTextAttrUIDBoss, UID(0))->GetValue(), TextAttrValue(UID(0)));
    EXPECT_FALSE(Attribute(kTextAttrRubyFlagBoss, WideString(u"x")));
    EXPECT_FALSE(Attribute(kTextStoryBoss, true));  // not an attribute class
}

TEST(TextAttributeObjects, TheListKeepsOneAttributePerClassInClassOrder) {
    Host host;
    AttributeBossList list;
    EXPECT_TRUE(list.ApplyAttribute(Attribute(kTextAttrRubyStringBoss, WideString(u"a"))));
    EXPECT_TRUE(list.ApplyAttribute(Attribute(kTextAttrRubyFlagBoss, true)));
    InterfacePtr<ITextAttribute> later = Attribute(kTextAttrRubyStringBoss, WideString(u"b"));
    EXPECT_TRUE(list.ApplyAttribute(later));
    InterfacePtr<IPMUnknown> story(CreateObject(kTextStoryBoss, IID_IUNKNOWN));
    EXPECT_FALSE(list.ApplyAttribute(story));
    EXPECT_FALSE(list.ApplyAttribute(nullptr));
    ASSERT_EQ(list.CountBossIDs(), 2);
    EXPECT_EQ(list.GetClassN(0), kTextAttrRubyFlagBoss);
    EXPECT_EQ(list.GetClassN(2), ClassID(0));
    EXPECT_EQ(InterfacePtr<ITextAttribute>(list.QueryBossN(1)).get(), later.get());
    // The values are read when asked for: a change of an attribute in the list counts.
    later->SetValue(WideString(u"c"));
    EXPECT_EQ(list.GetValues(),
              (TextAttrMap{{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"c")}}));
    // Read again only after a change: one shared map until then, and a map handed out stays as it was.
    const SharedAttrMap read = list.SharedValues();
    EXPECT_EQ(list.SharedValues().Identity(), read.Identity());
    InterfacePtr<ITextAttrWideString>(later, IID_ITEXTATTRWIDESTRING)->Set(WideString(u"d"));
    EXPECT_EQ(read.get().at(kTextAttrRubyStringBoss), TextAttrValue(WideString(u"c")));
    EXPECT_EQ(list.GetValues().at(kTextAttrRubyStringBoss), TextAttrValue(WideString(u"d")));
    list.RemoveAttribute(kTextAttrRubyFlagBoss);
    EXPECT_FALSE(list.ContainsAttribute(kTextAttrRubyFlagBoss));
    EXPECT_TRUE(list.ContainsAttribute(kTextAttrRubyStringBoss));
    EXPECT_EQ(list.GetValues(), (TextAttrMap{{kTextAttrRubyStringBoss, WideString(u"d")}}));
}

// How a shared map holds a class; the answer kept for the class asked last
// must follow each new class asked, and an empty map holds none.
TEST(TextAttributeObjects, SharedMapSaysHowItHoldsEachClassAskedInTurn) {
    const SharedAttrMap ruby(TextAttrMap{{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"a")}});
    const SharedAttrMap cleared(TextAttrMap{{kTextAttrRubyFlagBoss, false}});
    const SharedAttrMap none;
    using H = SharedAttrMap::Holds;
    const struct {
        const SharedAttrMap* map;
        ClassID cls;
        H holds;
    } cases[] = {
        {&ruby, kTextAttrRubyFlagBoss, H::kTrue},
        {&ruby, kTextAttrRubyStringBoss, H::kOther},
        {&ruby, kBold, H::kNot},
        {&ruby, kTextAttrRubyFlagBoss, H::kTrue},
        {&ruby, ClassID(0), H::kNot},
        {&cleared, kTextAttrRubyFlagBoss, H::kOther},
        {&cleared, kTextAttrRubyStringBoss, H::kNot},
        {&cleared, kTextAttrRubyFlagBoss, H::kOther},
        {&none, kTextAttrRubyFlagBoss, H::kNot},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].map->HoldsOf(cases[i].cls), cases[i].holds) << "case " << i;
}

// Copies of a shared map are the one map; moved or assigned away, a holder
// lets go of its map, and the last holder frees it (the sanitizers watch).
TEST(TextAttributeObjects, SharedMapCopiesAreOneMap) {
    SharedAttrMap a(TextAttrMap{{kBold, true}});
    const void* map = a.Identity();
    SharedAttrMap b = a;
    EXPECT_EQ(b.Identity(), map);
    SharedAttrMap c = std::move(b);
    EXPECT_EQ(c.Identity(), map);
    EXPECT_EQ(b.Identity(), nullptr);
    EXPECT_TRUE(b.empty());
    a = SharedAttrMap(TextAttrMap{{kBold, false}});
    EXPECT_NE(a.Identity(), map);
    c = c;
    EXPECT_EQ(c.Identity(), map);
    EXPECT_EQ(c.get(), (TextAttrMap{{kBold, true}}));
    a = c;
    c = SharedAttrMap();
    EXPECT_EQ(a.Identity(), map);
    EXPECT_EQ(a.get(), (TextAttrMap{{kBold, true}}));
}

// A plug-in's "text-attributes" section, read from a folder of its own.
class DeclaredAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        fDir = std::filesystem::temp_directory_path() / ("bm-attrs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override { std::filesystem::remove_all(fDir); }
    PluginResources Read(const std::string& json) {
        std::ofstream(fDir / "attributes.json", std::ios::trunc) << json;
        std::ofstream(fDir / "plugin.json", std::ios::trunc) << R"({"plugin": {"name": "T", "id": "0x7D0000"}})";
        return ReadPluginResources(fDir);
    }
    std::string Problems(const PluginResources& r) {
        std::string all;
        for (const std::string& p : CheckPluginResources(r, fHost.Model())) all += p + "\n";
        return all;
    }
    Host fHost;
    std::filesystem::path fDir;
};

TEST_F(DeclaredAttributes, AClassWithAKindsParentIsAnAttributeWithItsDefaultAndScope) {
    const PluginResources r = Read(R"({
        "classes": [{"id": "0x7E8001", "parent": "kTextAttrRealBoss", "interfaces": []},
                    {"id": "0x7E8002", "parent": "kTextAttrWideStringBoss", "interfaces": []},
                    {"id": "0x7E8003", "interfaces": [["IID_ITEXTATTRBOOLEAN", "kTextAttrBooleanImpl"],
                                                      ["IID_ITEXTATTRIBUTE", "kTextAttributeImpl"]]}],
        "text-attributes": [{"class": "0x7E8001", "default": 4.5, "scope": "paragraph"},
                            {"class": "0x7E8002", "default": "甲"},
                            {"class": "0x7E8003"}]})");
    ASSERT_EQ(Problems(r), "");
    for (const BossClassDefinition& c : r.classes) ASSERT_TRUE(fHost.Model().DefineClass(c));
    RunResourceEnterHooks(r, fHost.Model());
    EXPECT_EQ(TextAttributes::Default(0x7E8001), TextAttrValue(4.5));
    EXPECT_EQ(TextAttributes::ScopeOf(0x7E8001), TextAttributes::Scope::kParagraph);
    EXPECT_EQ(TextAttributes::ScopeOf(0x7E8002), TextAttributes::Scope::kCharacter);
    EXPECT_EQ(TextAttributes::Default(0x7E8003), TextAttrValue(false));
    InterfacePtr<ITextAttrReal> real(CreateObject<ITextAttrReal>(0x7E8001));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->Get(), 4.5);
    EXPECT_EQ(InterfacePtr<ITextAttrWideString>(CreateObject<ITextAttrWideString>(0x7E8002))->Get(), WideString(u"甲"));
}

TEST_F(DeclaredAttributes, UnsoundDeclarationsKeepThePlugInOut) {
    const std::string problems = Problems(Read(R"({
        "classes": [{"id": "0x7E8001", "parent": "kTextAttrBooleanBoss", "interfaces": []},
                    {"id": "0x7E8002", "interfaces": [["IID_ITEXTATTRIBUTE", "kTextAttributeImpl"]]}],
        "text-attributes": [{"class": "0x7E8001", "default": 1},
                            {"class": "0x7E8001", "scope": "word"},
                            {"class": "0x7E8002"},
                            {"class": "0x7E8009"}]})"));
    for (const char* expected : {"0x7E8001: \"default\" must be true or false, not 1", "0x7E8001 is declared twice",
                                 "0x7E8001: \"scope\" must be \"character\", \"paragraph\" or \"mark\"",
                                 "0x7E8002 needs the attribute interface", "0x7E8009 is not a class"})
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
}

class TextModelCmds : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        fFrame = Frame({0, 0, 300, 300}, u"北京上海\r中国人\rabc");
        fModel = Model(fFrame);
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        fChars = InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        fParas = InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // A local bold on 上海 before anything else.
        fChars->ApplyAttributes(2, 2, {{kBold, true}}, kInvalidUID);
    }
    std::shared_ptr<AttributeBossList> List(std::initializer_list<std::pair<ClassID, TextAttrValue>> values) {
        auto list = std::make_shared<AttributeBossList>();
        for (const auto& [cls, value] : values) list->ApplyAttribute(Attribute(cls, value));
        return list;
    }
    ErrorCode Process(ICommand* adopted) {
        InterfacePtr<ICommand> cmd(adopted);
        return cmd ? CmdUtils::ProcessCommand(cmd) : -1;
    }
    TextAttrMap At(const InterfacePtr<IAttributeStrand>& strand, int32_t index) {
        return strand->GetRunAt(index)->overrides;
    }
    UIDRef fFrame;
    InterfacePtr<ITextModel> fModel;
    InterfacePtr<ITextModelCmds> fCmds;
    InterfacePtr<IAttributeStrand> fChars, fParas;
};

TEST_F(TextModelCmds, ApplyGivesTheRangeTheListsValuesOnTheStrand) {
    const auto ruby = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"shàng hǎi")}});
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(1, 3, ruby, kCharAttrStrandBoss)), kSuccess);
    const TextAttrMap rubyOnly{{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"shàng hǎi")}};
    TextAttrMap withBold = rubyOnly;
    withBold[kBold] = true;
    EXPECT_TRUE(At(fChars, 0).empty());
    EXPECT_EQ(At(fChars, 1), rubyOnly);
    EXPECT_EQ(At(fChars, 2), withBold);
    EXPECT_TRUE(At(fChars, 4).empty());
    EXPECT_EQ(fChars->GetRunCount(), 4);  // before, 京, 上海, after
    // On the paragraph strand the range grows to its paragraphs: 中 only gives the second one.
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(6, 1, List({{kTextAttrPointSizeBoss, 20.0}}), kParaAttrStrandBoss)),
              kSuccess);
    int32_t start = 0;
    EXPECT_EQ(fParas->GetRunAt(6, &start)->overrides, (TextAttrMap{{kTextAttrPointSizeBoss, 20.0}}));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(fParas->GetRunAt(6)->length, 4);
    InterfacePtr<ITextScanner> scanner(fModel, IID_ITEXTSCANNER);
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrPointSizeBoss, 7), TextAttrValue(20.0));
    EXPECT_EQ(scanner->GetAttributeAt(kTextAttrRubyStringBoss, 0), TextAttrValue(WideString()));
}

// Per-character ruby: a few lists applied a character at a time, many times
// over. Rolled back, the text is as it was and no record stays; applied
// again, it comes out alike; a list whose value changed gives the new value.
TEST_F(TextModelCmds, ListsAppliedACharacterAtATimeRollBackAndComeBackAlike) {
    const std::string before = Dump();
    const size_t records = AttrSet::LiveCount();
    const auto bei = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"běi")}});
    const auto jing = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"jīng")}});
    const int32_t n = fModel->TotalLength() - 1;
    auto applyEach = [&] {
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(Process(fCmds->QueryApplyCommand(i, 1, i % 3 ? bei : jing, kCharAttrStrandBoss)), kSuccess);
        const std::string applied = Dump();
        CmdUtils::EndCommandSequence(sequence);
        CmdUtils::RollBackCommandSequence(sequence, mark);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(AttrSet::LiveCount(), records);
        return applied;
    };
    const std::string first = applyEach();
    EXPECT_EQ(applyEach(), first);
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(0, 1, jing, kCharAttrStrandBoss)), kSuccess);
    InterfacePtr<ITextAttribute>(jing->QueryBossN(1))->SetValue(WideString(u"jìng"));
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(3, 1, jing, kCharAttrStrandBoss)), kSuccess);
    EXPECT_EQ(At(fChars, 0).at(kTextAttrRubyStringBoss), TextAttrValue(WideString(u"jīng")));
    EXPECT_EQ(At(fChars, 3).at(kTextAttrRubyStringBoss), TextAttrValue(WideString(u"jìng")));
}

// A second press of per-character ruby: ruby taken off the whole text, then
// put on a character at a time. The characters' runs as they were between
// the two (each its own) are let go once each command is over, the undo of
// the taking off puts them back anyway; a failing command and a roll-back to
// a mark between still take back only their own, and undo gives back the
// first press exactly.
TEST_F(TextModelCmds, CharactersChangedAfterTheirWholeRangeKeepNoUndoOfTheirOwn) {
    const auto bei = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"běi")}});
    const auto jing = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"jīng")}});
    const auto off = List({{kTextAttrRubyFlagBoss, false}});
    const int32_t n = fModel->TotalLength() - 1;
    auto ruby = [&](int32_t i) {
        return Process(fCmds->QueryApplyCommand(i, 1, i % 3 ? bei : jing, kCharAttrStrandBoss));
    };
    InterfacePtr<IAbortableCmdSeq> first{CmdUtils::BeginAbortableCmdSeq()};
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(ruby(i), kSuccess);
    CmdUtils::EndCommandSequence(first);
    first = nullptr;
    const std::string once = Dump();

    InterfacePtr<IAbortableCmdSeq> second{CmdUtils::BeginAbortableCmdSeq()};
    ASSERT_EQ(Process(fCmds->QueryClearOverridesCommand(0, n, off, kCharAttrStrandBoss)), kSuccess);
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(0, n, off, kCharAttrStrandBoss)), kSuccess);
    const size_t records = AttrSet::LiveCount();
    for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(ruby(i), kSuccess);
    // Made straight on the strand in a step of its own that fails: only it goes back.
    const std::string beforeStep = Dump();
    {
        EditStep step(PMString("Ruby"));
        fChars->ApplySharedAttributes(4, 1, SharedAttrMap(TextAttrMap{{kTextAttrRubyFlagBoss, true}}), kInvalidUID);
        EXPECT_NE(Dump(), beforeStep);
        step.Fail();
    }
    EXPECT_EQ(Dump(), beforeStep);
    const SequenceMark mark = CmdUtils::SetSequenceMark(second);
    const std::string atMark = Dump();
    ASSERT_EQ(ruby(4), kSuccess);
    CommandFailures::Set(kApplyTextAttrCmdBoss, 0, 7);
    const std::string beforeFailing = Dump();
    EXPECT_NE(ruby(5), kSuccess);
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), beforeFailing);
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(second, mark), kSuccess);
    EXPECT_EQ(Dump(), atMark);
    for (int32_t i = 4; i < n; ++i) ASSERT_EQ(ruby(i), kSuccess);
    EXPECT_EQ(Dump(), once);
    // Nothing holds the records of the text with its ruby taken off (the
    // flag false with each reading) but the undo of the characters.
    EXPECT_LT(AttrSet::LiveCount(), records);
    CmdUtils::EndCommandSequence(second);
    second = nullptr;
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), once);
}

TEST_F(TextModelCmds, ClearingTakesOffTheListedClassesOnly) {
    const auto ruby = List({{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"x")}});
    ASSERT_EQ(Process(fCmds->QueryApplyCommand(0, 4, ruby, kCharAttrStrandBoss)), kSuccess);
    // Ruby off as the ruby tools take it off: the flag's overrides cleared on both strands, then false applied.
    const auto off = List({{kTextAttrRubyFlagBoss, false}});
    ASSERT_EQ(Process(fCmds->QueryClearOverridesCommand(1, 2, off, kCharAttrStrandBoss)), kSuccess);
    ASSERT_EQ(Process(fCmds->QueryClearOverridesCommand(1, 2, off, kParaAttrStrandBoss)), kSuccess);
    EXPECT_EQ(At(fChars, 1), (TextAttrMap{{kTextAttrRubyStringBoss, WideString(u"x")}}));
    EXPECT_EQ(At(fChars, 2), (TextAttrMap{{kBold, true}, {kTextAttrRubyStringBoss, WideString(u"x")}}));
    EXPECT_EQ(At(fChars, 0), (TextAttrMap{{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"x")}}));
    EXPECT_EQ(At(fChars, 3),
              (TextAttrMap{{kBold, true}, {kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"x")}}));
    // Clearing what nothing carries changes nothing and still succeeds.
    const std::string before = Dump();
    ASSERT_EQ(Process(fCmds->QueryClearOverridesCommand(5, 3, off, kCharAttrStrandBoss)), kSuccess);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TextModelCmds, BadCommandsChangeNothing) {
    const auto list = List({{kTextAttrRubyFlagBoss, true}});
    EXPECT_FALSE(InterfacePtr<ICommand>(fCmds->QueryApplyCommand(0, 1, list, kComposedLineStrandBoss)));
    EXPECT_FALSE(InterfacePtr<ICommand>(fCmds->QueryApplyCommand(0, 1, nullptr, kCharAttrStrandBoss)));
    const std::string before = Dump();
    const int32_t total = fModel->TotalLength();
    for (auto [start, length] : {std::pair{-1, 2}, {total - 1, 2}, {3, -1}}) {
        EXPECT_NE(Process(fCmds->QueryApplyCommand(start, length, list, kCharAttrStrandBoss)), kSuccess);
        EXPECT_NE(Process(fCmds->QueryClearOverridesCommand(start, length, list, kParaAttrStrandBoss)), kSuccess);
    }
    EXPECT_EQ(Dump(), before);
}

// Commands asked for while others are held (as a tool asks for three before
// it runs them) are each their own; one asked for after the caller let go of
// the one before comes as new: not done, unnamed, no items, no data of before.
TEST_F(TextModelCmds, EachCommandAskedForIsNewAndHeldOnesStayApart) {
    const auto size = List({{kTextAttrPointSizeBoss, 12.0}});
    fChars->ApplyAttributes(0, 1, {{kTextAttrPointSizeBoss, 12.0}}, kInvalidUID);
    InterfacePtr<ICommand> apply(fCmds->QueryApplyCommand(2, 2, size, kCharAttrStrandBoss));
    InterfacePtr<ICommand> clear(fCmds->QueryClearOverridesCommand(0, 1, size, kCharAttrStrandBoss));
    ASSERT_TRUE(apply && clear);
    EXPECT_NE(apply.get(), clear.get());
    clear->SetName(PMString("Plain Again"));
    clear->SetItemList(UIDList(fFrame));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    ASSERT_EQ(CmdUtils::ProcessCommand(clear), kSuccess);
    EXPECT_TRUE(At(fChars, 0).empty());
    EXPECT_EQ(At(fChars, 2), (TextAttrMap{{kBold, true}, {kTextAttrPointSizeBoss, 12.0}}));
    const auto expectNew = [](ICommand* cmd, int32_t start) {
        EXPECT_EQ(cmd->GetCommandState(), ICommand::kNotDone);
        EXPECT_EQ(cmd->GetName(), PMString("Apply Text Attributes"));
        EXPECT_TRUE(cmd->GetItemList().IsEmpty());
        InterfacePtr<ITextCmdData> data(cmd, IID_ITEXTCMDDATA);
        EXPECT_EQ(data->Get().start, start);
        EXPECT_FALSE(data->Get().clearOverrides);
        EXPECT_FALSE(data->Get().paragraph);
        EXPECT_EQ(data->Get().style, kInvalidUID);
        EXPECT_TRUE(data->Get().changes.empty());
    };
    apply.reset();
    clear.reset();
    for (int round = 0; round < 2; ++round) {
        InterfacePtr<ICommand> again(
            fCmds->QueryApplyCommand(5, 1, List({{kTextAttrPointSizeBoss, 9.0}}), kCharAttrStrandBoss));
        ASSERT_TRUE(again);
        expectNew(again.get(), 5);
        again->SetName(PMString("Sized"));
        ASSERT_EQ(CmdUtils::ProcessCommand(again), kSuccess);
    }
    // One let go of unprocessed, with a style set on it.
    InterfacePtr<ICommand> dropped(fCmds->QueryApplyCommand(1, 1, List({}), kCharAttrStrandBoss));
    InterfacePtr<ITextCmdData>(dropped, IID_ITEXTCMDDATA)->Modify().style = UID(77);
    dropped.reset();
    InterfacePtr<ICommand> after(fCmds->QueryApplyCommand(3, 1, List({}), kCharAttrStrandBoss));
    expectNew(after.get(), 3);
    EXPECT_EQ(At(fChars, 5), (TextAttrMap{{kTextAttrPointSizeBoss, 9.0}}));
}

TEST_F(TextModelCmds, AttributeCommandsReportNoCharacterChange) {
    InterfacePtr<ICommand> cmd(
        fCmds->QueryApplyCommand(2, 3, List({{kTextAttrRubyFlagBoss, true}}), kCharAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    InterfacePtr<ITextCmdData> data(cmd, IID_ITEXTCMDDATA);
    EXPECT_TRUE(data->Get().changes.empty());
    EXPECT_EQ(data->Get().start, 2);
    EXPECT_EQ(data->Get().attributeLength, 3);
}

// Each strand answers 0x20A: the style at an index and the count to its run's end.
TEST_F(TextModelCmds, TheStrandsGiveTheStyleAndTheCountToTheRunsEnd) {
    const UID para = fDB->NewUID(kTextStyleBoss), chars = fDB->NewUID(kTextStyleBoss);
    fChars->ApplyAttributes(1, 5, {}, chars);  // 京上海\r中
    fParas->ApplyAttributes(5, 4, {}, para);   // 中国人\r
    EXPECT_EQ(fModel->QueryStrand(kComposedLineStrandBoss, IID_IATTRIBUTESTRAND), nullptr);
    InterfacePtr<IPMUnknown> same(fModel->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND));
    EXPECT_EQ(static_cast<IPMUnknown*>(fChars.get()), same.get());
    struct Case {
        const InterfacePtr<IAttributeStrand>* strand;
        int32_t index;
        UID style;
        int32_t count;
    };
    const int32_t total = fModel->TotalLength();  // 13
    const Case cases[] = {{&fChars, 0, kInvalidUID, 1},  {&fChars, 1, chars, 5},
                          {&fChars, 4, chars, 2},        {&fChars, 6, kInvalidUID, 7},
                          {&fChars, 12, kInvalidUID, 1}, {&fChars, total, kInvalidUID, 0},
                          {&fChars, -1, kInvalidUID, 0}, {&fParas, 0, kInvalidUID, 5},
                          {&fParas, 7, para, 2},         {&fParas, 9, kInvalidUID, 4}};
    for (const Case& c : cases) {
        int32_t count = -7;
        EXPECT_EQ((*c.strand)->GetStyleUID(c.index, &count), c.style) << c.index;
        EXPECT_EQ(count, c.count) << c.index;
    }
}

}  // namespace
