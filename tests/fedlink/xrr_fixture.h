/*
 * Builds in memory the persons, boats and event identity that the document writer takes. Each call
 * of TwoFleetSeries returns a fresh FixtureSeries by value, so a test may change its own, for
 * instance by setting a filter, without touching another test's. Row order matters to the expected
 * documents, because boats and persons are numbered as they are added.
 */
#pragma once

// A small series as Fedlink holds it after a fetch: three Gold boats and two Silver, one boat with a
// crew member, names that need escaping and a one-word name.

#include "fedlink/boats.h"
#include "fedlink/people.h"
#include "fedlink/xrr_writer.h"

namespace fedlink::test {

struct FixtureSeries {
    cComp people;
    cBoat boats;
    ResultsIdentity identity;
};

inline FixtureSeries TwoFleetSeries()
{
    FixtureSeries s;
    struct Row {
        const char* helm;
        const char* id;
        const char* crew;
        const char* sailNo;
        const char* fleet;
        int rank;
        const char* total;
        const char* nett;
    };
    // Ranks count within a fleet, and the rows follow neither rank nor fleet: Eva's Gold boat
    // comes after the Silver ones. Her name holds single Latin-1 bytes, not UTF-8.
    const Row rows[] = {
        {"Ann Smith", "GBRAS1", "", "101", "Gold", 3, "20", "15"},
        {"Bob & Co \"Jones\"", "GBRBJ2", "Cat Brown", "102", "Gold", 1, "9.5", "7"},
        {"Madonna", "", "", "201", "Silver", 2, "14", "11"},
        {"Dirk van Dijk", "NEDDD4", "", "202", "Silver", 1, "6", "4"},
        {"Eva \xC5str\xF6m", "SWEEA5", "", "103", "Gold", 2, "12", "10"},
    };
    for (const Row& r : rows) {
        const auto helm = s.people.ADDCOMP();
        s.people.at(helm).NAME = r.helm;
        s.people.at(helm).ISAFID = r.id;
        const auto j = s.boats.ADDBOAT();
        BoatRecord& b = s.boats.at(j);
        b.SAILNO = r.sailNo;
        b.NOC = "GBR";
        b.FLEET = r.fleet;
        b.RANK = r.rank;
        b.TOTAL = r.total;
        b.NETT = r.nett;
        b.HELM = helm;
        // Crew follow their helm directly, so Cat Brown is person 3 and Madonna person 4.
        if (*r.crew != '\0') {
            const auto crew = s.people.ADDCOMP();
            s.people.at(crew).NAME = r.crew;
            s.people.at(crew).CREW = 1;
            b.CREW = crew;
        }
    }
    s.identity.title = "Spring Series";
    s.identity.eventId = "E1234";
    s.identity.uploadCode = "DRYPASS";
    s.identity.classId = "LASER";
    s.identity.gender = "Open";
    s.identity.fleetOrder = {"Gold", "Silver"};
    return s;
}

} // namespace fedlink::test
