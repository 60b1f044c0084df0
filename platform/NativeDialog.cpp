/*
 * Holds the process-wide dialog pointer, null until install() sets it, without owning it.
 */
#include "platform/NativeDialog.h"

namespace velmora {

namespace {
NativeDialog* g_current = nullptr;
}

NativeDialog* NativeDialog::current()
{
    return g_current;
}

void NativeDialog::install(NativeDialog* dialog)
{
    g_current = dialog;
}

} // namespace velmora
