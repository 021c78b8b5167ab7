/*
 * Holds the list head in a local static, initialised before its first use.
 */
#include "brindlemax/common/Registration.h"

FactoryRecord*& BrindlemaxFactoryHead() {
    static FactoryRecord* head = nullptr;
    return head;
}
