#include "jiv/vexq/transfer/internal/vexq_payload.h"

QDataStream& operator<<(QDataStream& stream, const VEXQ_INSTANCE_NAME& name) {
    stream << QString::fromStdString(name.get_hpath()) << qint32{name.get_type()} << name.is_macrofunction()
           << name.get_name_flag();
    unsigned from = 0;
    unsigned to = 0;
    name.get_first_dimension(from, to);
    stream << from << to;
    name.get_second_dimension(from, to);
    return stream << from << to;
}

QDataStream& operator>>(QDataStream& stream, VEXQ_INSTANCE_NAME& name) {
    QString hpath;
    qint32 type = 0;
    bool macrofunction = false;
    unsigned flag = 0;
    unsigned first_from = 0, first_to = 0, second_from = 0, second_to = 0;
    stream >> hpath >> type >> macrofunction >> flag >> first_from >> first_to >> second_from >> second_to;

    name.set_hpath(hpath.toStdString());
    name.set_macrofunction(macrofunction);
    name.set_name_flag(flag);
    name.set_dimension(static_cast<VEXQ_INSTANCE_NAME_TYPE>(type), first_from, first_to, second_from, second_to);
    return stream;
}

QDataStream& operator<<(QDataStream& stream, const VEXQ_ASSIGNMENT& assignment) {
    return stream << assignment.text_1 << assignment.text_2 << assignment.text_3 << assignment.text_4 << assignment.flag
                  << assignment.text_5 << assignment.text_6 << assignment.text_7;
}

QDataStream& operator>>(QDataStream& stream, VEXQ_ASSIGNMENT& assignment) {
    return stream >> assignment.text_1 >> assignment.text_2 >> assignment.text_3 >> assignment.text_4 >>
           assignment.flag >> assignment.text_5 >> assignment.text_6 >> assignment.text_7;
}
