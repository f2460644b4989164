package com.corvane.quillon;

import java.util.List;
import java.util.Map;

// A book description from maps, lists, texts and numbers, written as a property list.
final class Plist {
    static String of(Object root) {
        StringBuilder out = new StringBuilder("<plist version=\"1.0\">");
        write(out, root);
        return out.append("</plist>").toString();
    }

    private static void write(StringBuilder out, Object value) {
        if (value instanceof Map<?, ?> map) {
            out.append("<dict>");
            for (Map.Entry<?, ?> entry : map.entrySet()) {
                out.append("<key>").append(entry.getKey()).append("</key>");
                write(out, entry.getValue());
            }
            out.append("</dict>");
        } else if (value instanceof List<?> list) {
            out.append("<array>");
            for (Object item : list) write(out, item);
            out.append("</array>");
        } else if (value instanceof Boolean flag) {
            out.append(flag ? "<true/>" : "<false/>");
        } else if (value instanceof Integer number) {
            out.append("<integer>").append(number).append("</integer>");
        } else if (value instanceof Number number) {
            out.append("<real>").append(number.doubleValue()).append("</real>");
        } else {
            out.append("<string>").append(value).append("</string>");
        }
    }

    private Plist() {}
}
