#pragma once
// The Java bridge in one include: classes, objects and calls (JavaClass.h), the host player class
// (HostPlayer.h) and messages from Java to scene objects (SceneMessages.h).

#include "java/HostPlayer.h"
#include "java/JavaClass.h"
#include "java/JavaValue.h"
#include "java/SceneMessages.h"
