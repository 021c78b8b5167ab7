/*
 * Implements the page item's name by applying the PersistentName template to IPageItemName.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPageItemName.h"
#include "host/document/detail/PersistentName.h"

namespace {

using PageItemName = PersistentName<IPageItemName>;

HOST_IMPLEMENTATION(PageItemName, kPageItemNameImpl);

}  // namespace
