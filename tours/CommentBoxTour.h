#pragma once

#include <QList>

namespace velmora {

class CommentsController;

// Views of the comment box for the screenshot tour and the self-test, filled without a server.
struct CommentBoxView {
    const char* name;
    bool guard; // shown with the selected property held by the guard station
    void (*show)(CommentsController&);
};
const QList<CommentBoxView>& commentBoxViews();

} // namespace velmora
