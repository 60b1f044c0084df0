#pragma once

#include <QLoggingCategory>

// velmora.images: picture acquisition, cropping and viewing.
Q_DECLARE_LOGGING_CATEGORY(lcImages)
