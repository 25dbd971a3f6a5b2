#pragma once

class QWidget;

namespace quillmark::ui {

// Places a top-level window in the middle of the screen it is on.
void CenterForm(QWidget& window);

} // namespace quillmark::ui
