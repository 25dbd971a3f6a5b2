#pragma once

// The program's pictures, drawn at run time so that the program carries no image
// files: the window icon and the splash picture.

#include <QIcon>
#include <QPixmap>

namespace quillmark::app {

QIcon programIcon();
// The icon drawn at one size, `side` pixels square; the install's PNG icons come from it.
QPixmap iconPicture(int side);
QPixmap splashPicture(const QSize& size);

} // namespace quillmark::app
