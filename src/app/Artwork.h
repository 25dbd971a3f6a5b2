#pragma once

// The program's pictures, drawn at run time so that the program carries no image
// files: the window icon and the splash picture.

#include <QIcon>
#include <QPixmap>

namespace quillmark::app {

QIcon programIcon();
QPixmap splashPicture(const QSize& size);

} // namespace quillmark::app
