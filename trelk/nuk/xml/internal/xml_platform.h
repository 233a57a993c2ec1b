#pragma once

// Xerces-C counts its initialisations without a lock; these calls share one.
void xml_platform_initialize();
void xml_platform_terminate();
