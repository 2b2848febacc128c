// Page side of the plug-in's web-view protocol.
export {};
