// Swatches and object styles are found by name through indexes kept in step
// with the edits: after each edit (added, renamed, deleted, rolled back) a
// look-up finds what a walk of the list finds, the first of the name.
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "tests/support/TestDocument.h"

namespace {

// The two walks are the reference here: they read the name of each listed object and use no index,
// so a stale or missing index entry shows up as a difference from the look-up.
class FindByNameTest : public TestDocument {
protected:
    InterfacePtr<ISwatchList> Swatches() {
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
        return InterfacePtr<ISwatchList>{Instantiate<ISwatchList>(doc->GetDocWorkspace())};
    }
    InterfacePtr<IWorkspaceStyles> Styles() {
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
        return InterfacePtr<IWorkspaceStyles>{Instantiate<IWorkspaceStyles>(doc->GetDocWorkspace())};
    }
    // Goes in list order and stops at the first match, so of two swatches with one name the
    // earlier listed wins. An entry that gives no data interface is skipped, which lets the walk
    // run while a deleted swatch may still be listed. No match gives kInvalidUID.
    UID WalkSwatches(const WideString& name) {
        auto list = Swatches();
        for (int32_t i = 0; i < list->GetSwatchCount(); ++i)
            if (InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({fDB, list->GetNthSwatchUID(i)})};
                data && data->GetName() == name)
                return list->GetNthSwatchUID(i);
        return kInvalidUID;
    }
    UID WalkStyles(const WideString& name) {
        auto styles = Styles();
        for (int32_t i = 0; i < styles->GetObjectStyleCount(); ++i)
            if (InterfacePtr<IObjectStyleAttributes> a{
                    Instantiate<IObjectStyleAttributes>({fDB, styles->GetNthObjectStyle(i)})};
                a && a->GetName() == name)
                return styles->GetNthObjectStyle(i);
        return kInvalidUID;
    }
    void ExpectFoundAsWalked() {
        // These are all the names the edits below use. A name that nothing listed bears at the
        // moment is checked too: both ways must then give kInvalidUID.
        for (const char* name : {"A", "B", "C"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Swatches()->FindSwatchByName(WideString(name)), WalkSwatches(WideString(name)));
            EXPECT_EQ(FindObjectStyle(fDB, WideString(name)), WalkStyles(WideString(name)));
        }
    }
    // A swatch and an object style of the name, not yet in their lists.
    std::pair<UID, UID> Make(const char* name) {
        const UID swatch = fDB->NewUID(kSwatchBoss);
        InterfacePtr<ISwatchData> {
            Instantiate<ISwatchData>({fDB, swatch})
            } -> Set(WideString(name), ISwatchData::kCMYK, {0, 0, 0, 1});
        const UID style = fDB->NewUID(kObjectStyleBoss);
        InterfacePtr<IObjectStyleAttributes> {
            Instantiate<IObjectStyleAttributes>({fDB, style})
            } -> SetName(WideString(name));
        return {swatch, style};
    }
    void Join(std::pair<UID, UID> made) {
        Swatches()->AddSwatch(made.first);
        Styles()->AddObjectStyle(made.second);
    }
    void Rename(std::pair<UID, UID> made, const char* name) {
        // Set takes the name and the colour together, so the values from Make are passed again and
        // the name is all that changes.
        InterfacePtr<ISwatchData> {
            Instantiate<ISwatchData>({fDB, made.first})
            } -> Set(WideString(name), ISwatchData::kCMYK, {0, 0, 0, 1});
        InterfacePtr<IObjectStyleAttributes> {
            Instantiate<IObjectStyleAttributes>({fDB, made.second})
            } -> SetName(WideString(name));
    }
};

TEST_F(FindByNameTest, SwatchesAndObjectStylesAreFoundAsAWalkFindsThem) {
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    const SequenceMark start = CmdUtils::SetSequenceMark(sequence);
    // Filled in by one step and used by later ones, so the steps depend on their order and these
    // must outlive the lambdas.
    SequenceMark added{}, renamed{}, listed{};
    std::pair<UID, UID> first, second, late;
    const Edits edits = {
        {"nothing yet", [] {}},
        {"an A, a B and a second A added",
         [&] {
             // The lists now hold A, B, A in this order, so A must find the first pair and not the
             // one added last.
             Join(first = Make("A"));
             Join(Make("B"));
             Join(second = Make("A"));
             added = CmdUtils::SetSequenceMark(sequence);
         }},
        {"the first A renamed C",
         [&] {
             // A must now find the second pair, and C the first.
             Rename(first, "C");
             renamed = CmdUtils::SetSequenceMark(sequence);
         }},
        {"the second A renamed B", [&] { Rename(second, "B"); }},
        // Undoing it gives back the names alone.
        {"that rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, renamed); }},
        {"the second A renamed B again", [&] { Rename(second, "B"); }},
        {"one made A, renamed C and then added",
         [&] {
             // Made but not listed yet. Both earlier A's bear other names by now, so a look-up of
             // A must give kInvalidUID although an object named A exists. Once renamed and added,
             // this one comes after the first C, which C still finds.
             late = Make("A");
             ExpectFoundAsWalked();
             Rename(late, "C");
             Join(late);
         }},
        {"the renames rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, added); }},
        {"the first A deleted while listed",
         [&] {
             listed = CmdUtils::SetSequenceMark(sequence);
             // Deleted straight from the database, with no call that takes them out of their
             // lists. A must then find the second pair, and the first again after the rollback.
             fDB->DeleteUID(first.first);
             fDB->DeleteUID(first.second);
         }},
        {"the deletion rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, listed); }},
        {"all rolled back", [&] { CmdUtils::RollBackCommandSequence(sequence, start); }},
    };
    CheckAfterEach(edits, [this] { ExpectFoundAsWalked(); });
    CmdUtils::EndCommandSequence(sequence);
}

}  // namespace
