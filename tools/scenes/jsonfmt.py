import json
import os

def dumps(o, indent=0, step=1):
    pad = ' ' * indent
    if isinstance(o, dict):
        if not o:
            return '{}'
        flat = json.dumps(o)
        if len(flat) + indent <= 100 and 'children' not in o:
            return flat
        items = ['%s%s: %s' % (' ' * (indent + step), json.dumps(k), dumps(v, indent + step, step))
                 for k, v in o.items()]
        return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    if isinstance(o, list):
        flat = json.dumps(o)
        if len(flat) + indent <= 100:
            return flat
        items = [' ' * (indent + step) + dumps(v, indent + step, step) for v in o]
        return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
    return json.dumps(o)


def write(path, data):
    """Writes `data` as the generators' committed JSON: UTF-8, one trailing line break."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(dumps(data) + '\n')
