// Session-script steps on the document's index: print its topics as the
// index shows them, in sort order, each with the pages of its references.
#include <functional>
#include <set>

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/index/IIndexTopics.h"
#include "host/index/IIndexUtils.h"
#include "host/index/IPageReference.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// "1, 3" for the pages of the references; "no page" for a reference no frame shows.
std::string Pages(IDataBase* db, const IIndexTopic& topic) {
    // A set both sorts the pages and drops repeats, so references on pages 3, 1 and 3 print as "1,
    // 3".
    std::set<int32_t> numbers;
    bool unplaced = false;
    for (int32_t i = 0; i < topic.GetPageReferenceCount(); ++i) {
        InterfacePtr<IPageReference> ref{Instantiate<IPageReference>({db, topic.GetNthPageReference(i)})};
        // A reference that cannot be instantiated counts as page 0, and a number of 0 or less
        // marks the topic as having an unplaced reference.
        const int32_t number = ref ? PageReferences::PageNumber({db, ref->GetPage()}) : 0;
        if (number > 0)
            numbers.insert(number);
        else
            unplaced = true;
    }
    std::string out;
    for (int32_t n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
    // Printed once and last, however many references are unplaced: pages 3 and 1 with two unplaced
    // ones give "1, 3, no page".
    if (unplaced) out += (out.empty() ? "" : ", ") + std::string("no page");
    return out;
}

void PrintIndex(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<IIndexUtils> utils(GetExecutionContextSession(), IID_IINDEXUTILS);
    // Without the index utility the list stays null too, so both cases end in the line "Index:
    // none".
    InterfacePtr<ITopicList> list{utils ? Instantiate<ITopicList>(utils->GetTopicListRef(db)) : nullptr};
    if (!list) {
        step.out << "Index: none\n";
        return;
    }
    step.out << "Index: " << list->GetNumTopics() << " topics in " << list->GetNumGroups() << " groups\n";
    for (int32_t g = 0; g < list->GetNumGroups(); ++g) {
        step.out << "  " << list->GetGroupName(g).ToUTF8() << "\n";
        // The loop has no count to run to: topics of a group are asked for by position from 0, and
        // the first position that yields no topic ends the group.
        for (int32_t i = 0;; ++i) {
            InterfacePtr<IIndexTopic> topic{Instantiate<IIndexTopic>({db, list->GetTopicUID(g, i)})};
            if (!topic) break;
            const TopicLevel level = topic->GetLevel();
            // Two spaces per level on top of the group name's own two, so a topic of depth 1
            // starts after four.
            step.out << std::string(size_t(2 * topic->GetDepth() + 2), ' ') << level.display.ToUTF8();
            if (!level.sort.IsEmpty()) step.out << " [" << level.sort.ToUTF8() << "]";
            const std::string pages = Pages(db, *topic);
            // A topic without references ends after its text, with no trailing spaces.
            if (!pages.empty()) step.out << "  " << pages;
            step.out << "\n";
        }
    }
}
HOSTRUN_STEP("print-index", PrintIndex, R"(
prints the front document's index: its groups, and their topics in sort order, indented
by level, each with its sort text and the pages of its page references)");

}  // namespace

}  // namespace hostrun
