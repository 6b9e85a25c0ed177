# The building blocks the character generators share (gen_ninja.py, gen_enemies.py): placed
# objects, trigger volumes and animation events, written the same way for every character.


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        active=None, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    # A component left out (None) is one whose type a generator chose not to write.
    components = [c for c in (components or []) if c is not None]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def trigger_box(name, center, size, position=None, tag=None, active=None, components=None,
                layer=None):
    return obj(name, position, components=[
        {"type": "BoxCollider", "isTrigger": True, "center": r3(center), "size": r3(size)}] +
        (components or []), tag=tag, active=active, layer=layer)


def ev(t, fn, arg=None):
    e = {"time": t, "function": fn}
    if arg is not None:
        e["arg"] = arg
    return e
