#pragma once

// The competitor record, listed once. Every use of the competitor fields is generated from this
// list: the record's members, the field descriptions, the keys by which fields are read and written
// ("sailno", "helmname"), and the order and keys of the competitor records of the series file.
//
// One line per field, in record order: X(LABEL, TYPE, WIDTH, FLAGS).
//   FLAGS  kComKeyless  no key: HANDLE (the competitor's identity) and ISHIGHPT (set by scoring)
//          kComMultiLine a text whose line breaks the series file encodes
// Fields 49 to 213 are the person fields: fifteen crew roles, each with eleven attributes, labelled
// role word + attribute word (HELMNAME ... GUESTNOTES).

#define KM_COMQ_BOAT_FIELDS(X)                                                                                         \
    X(HANDLE, LONG, 0, kComKeyless)                                                                                    \
    X(ISHIGHPT, LONG, 0, kComKeyless)                                                                                  \
    X(TOTAL, STRING, 40, 0)                                                                                            \
    X(NETT, STRING, 40, 0)                                                                                             \
    X(BOAT, STRING, 40, 0)                                                                                             \
    X(RANK, STRING, 40, 0)                                                                                             \
    X(SAILNO, STRING, 20, 0)                                                                                           \
    X(ALTSAILNO, STRING, 20, 0)                                                                                        \
    X(CLASS, STRING, 40, 0)                                                                                            \
    X(CLUB, STRING, 40, 0)                                                                                             \
    X(FLEET, STRING, 40, 0)                                                                                            \
    X(DIVISION, STRING, 40, 0)                                                                                         \
    X(NAT, STRING, 40, 0)                                                                                              \
    X(TALLY, STRING, 40, 0)                                                                                            \
    X(FLIGHT, STRING, 40, 0)                                                                                           \
    X(NOTES, STRING, 100, 0)                                                                                           \
    X(EXCLUDE, LONG, 0, 0)                                                                                             \
    X(ALIAS, LONG, 0, 0)                                                                                               \
    X(RATING, STRING, 40, 0)                                                                                           \
    X(NEWRATING, STRING, 40, 0)                                                                                        \
    X(WINDRATS, STRING, 100, 0)                                                                                        \
    X(CARRIEDFWD, STRING, 40, 0)                                                                                       \
    X(PENALTIES, STRING, 40, 0)                                                                                        \
    X(SEEDING, STRING, 40, 0)                                                                                          \
    X(TEAM, STRING, 40, 0)                                                                                             \
    X(TEAMWEBSITE, STRING, 100, 0)                                                                                     \
    X(TEAMEMAIL, STRING, 40, 0)                                                                                        \
    X(SPONSOR, STRING, 40, 0)                                                                                          \
    X(SPONSORWEBSITE, STRING, 100, 0)                                                                                  \
    X(SPONSOREMAIL, STRING, 40, 0)                                                                                     \
    X(FORMULA, STRING, 40, 0)                                                                                          \
    X(SQUAD, STRING, 40, 0)                                                                                            \
    X(DISTRICT, STRING, 40, 0)                                                                                         \
    X(AREA, STRING, 40, 0)                                                                                             \
    X(REGION, STRING, 40, 0)                                                                                           \
    X(STATUS, STRING, 40, 0)                                                                                           \
    X(PAID, STRING, 40, 0)                                                                                             \
    X(FEE, STRING, 40, 0)                                                                                              \
    X(GROUP, STRING, 40, 0)                                                                                            \
    X(BOWNUMBER, STRING, 40, 0)                                                                                        \
    X(MEDALIST, STRING, 40, 0)                                                                                         \
    X(PRIVATENOTES, STRING, 40, kComMultiLine)                                                                         \
    X(RIG, STRING, 40, 0)                                                                                              \
    X(SAILMAKER, STRING, 40, 0)                                                                                        \
    X(PLATFORM, STRING, 40, 0)                                                                                         \
    X(FOILS, STRING, 40, 0)                                                                                            \
    X(MEDICAL, STRING, 500, kComMultiLine)                                                                             \
    X(MEDICALFLAG, LONG, 0, 0)

// The eleven person attributes of one crew role.
#define KM_COMQ_PERSON_FIELDS(X, ROLE)                                                                                 \
    X(ROLE##NAME, STRING, 250, 0)                                                                                      \
    X(ROLE##ID, STRING, 40, 0)                                                                                         \
    X(ROLE##AGEGROUP, STRING, 40, 0)                                                                                   \
    X(ROLE##EMAIL, STRING, 40, 0)                                                                                      \
    X(ROLE##WEBSITE, STRING, 100, 0)                                                                                   \
    X(ROLE##SEX, STRING, 40, 0)                                                                                        \
    X(ROLE##MEMBERNO, STRING, 40, 0)                                                                                   \
    X(ROLE##PHONE, STRING, 40, 0)                                                                                      \
    X(ROLE##PHOTO, STRING, 100, 0)                                                                                     \
    X(ROLE##ADDRESS, STRING, 100, 0)                                                                                   \
    X(ROLE##NOTES, STRING, 100, 0)

// The fifteen crew roles in record order.
#define KM_COMQ_ROLES(P, X)                                                                                            \
    P(X, HELM)                                                                                                         \
    P(X, CREW)                                                                                                         \
    P(X, SKIPPER)                                                                                                      \
    P(X, TACTICIAN)                                                                                                    \
    P(X, NAVIGATOR)                                                                                                    \
    P(X, BOWMAN)                                                                                                       \
    P(X, MAST)                                                                                                         \
    P(X, PIT)                                                                                                          \
    P(X, MAINTRIM)                                                                                                     \
    P(X, PORTTRIM)                                                                                                     \
    P(X, STARTRIM)                                                                                                     \
    P(X, PORTGRIND)                                                                                                    \
    P(X, STARGRIND)                                                                                                    \
    P(X, OWNER)                                                                                                        \
    P(X, GUEST)

// All 213 fields.
#define KM_COMQ_FIELDS(X) KM_COMQ_BOAT_FIELDS(X) KM_COMQ_ROLES(KM_COMQ_PERSON_FIELDS, X)
