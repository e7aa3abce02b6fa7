#pragma once

#include "Xml/XmlFile.h"
#include "Xml/XmlNode.h"
