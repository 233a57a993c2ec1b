// The stored forms of the value types. Signatures and the order of the fields are in users' files.

#include "trelk/nuk/big/big_fraction.h"
#include "trelk/nuk/big/big_frequency.h"
#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

PDB_REGISTER_CLASS(BIG_FRACTION, BIG_FRACTION, 0xa7a44bef);
PDB_REGISTER_CLASS(BIG_FREQUENCY, BIG_FREQUENCY, 0x4d709ad8);
PDB_REGISTER_CLASS(BIG_TIME, BIG_TIME, 0xd16780d1);

void BIG_FRACTION::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_numerator);
    PDB_FIELD(segment, m_denominator);
    PDB_FIELD(segment, m_value);
}

void BIG_FREQUENCY::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_value);
}

void BIG_TIME::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_value);
    PDB_FIELD(segment, m_unit);
    if (pdb_base(segment).is_reading() && !is_unit(m_unit)) {
        m_unit = NO_UNIT;  // the unit indexes tables
        pdb_base(segment).throw_corrupt("Invalid time unit");
    }
}
