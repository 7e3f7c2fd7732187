def clips():
    return []
