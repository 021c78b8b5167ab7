#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/text/ITextStyles.h"

void AddDefaultAttribute(ClassID attribute, ITextAttributeList* list) {
    if (!list || list->HasAttribute(attribute)) return;
    // A class the host cannot make has no default to add.
    if (auto value = TextAttributes::Default(attribute)) list->ApplyAttribute(attribute, *value);
}
