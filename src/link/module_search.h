#pragma once

#include "link/module_link.h"

#include <QByteArray>

// The module search (the menu item `mnu_schnittstelle_suchen`): asks every candidate port,
// from the highest number down, for the module's identification. Afterwards `module_port` is
// the port found or 0, and `firmware_version` the version read (0 when it is not a number),
// or 130 after the firmware update that the search offers for older firmware was accepted.
// Run inside a transfer (ModuleLink::begin_transfer), it leaves the port found open for it.
// Returns the last identification reply received (the module's, when it was found; empty
// when no port opened), for callers that must tell why a given port did not answer.
// `offer`: withheld while a firmware update searches, so it does not start a second one.
QByteArray mnu_schnittstelle_suchen_Click(ModuleLink& link, UpdateOffer offer = UpdateOffer::run);

// Whether an identification reply has the module's form: the echo 0x01, "KORA-8", and at
// characters 9 to 13 "V", a digit, ".", two digits. Anything else is no module.
bool names_the_module(const QByteArray& reply);
// The version text of an identification reply: its characters 9 to 14 (fewer when short).
QByteArray version_text_of(const QByteArray& reply);

// The firmware version in a version text such as "V1.30 ": 130; 0 when one of its digits
// is not a digit.
int version_from_text(const QByteArray& version_text);
