// Picture edits that a user's cancel undoes: the edit runs in place, a copy taken first is put
// back when it is stopped.
#pragma once

#include <utility>

#include "core/model/bitmap.h"
#include "core/text/error.h"

namespace velkaro {

/// Runs `edit`, which changes `picture` in place; when it throws Cancelled, `picture` is put back
/// as it was before and the cancel passes on. Costs one copy of the picture.
template <typename Edit>
void undo_on_cancel(Bitmap& picture, Edit edit) {
    Bitmap before = picture;
    try {
        edit();
    } catch (const Cancelled&) {
        picture = std::move(before);
        throw;
    }
}

}  // namespace velkaro
